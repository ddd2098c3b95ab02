// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/HeldFlushes.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <dlfcn.h>

namespace kmfm::test {
namespace {

// Constant-initialised: the C library's callers may flush before any
// constructor of this program has run.
std::atomic<bool> anyHeld{false};

struct THolds {
    std::mutex Lock;
    std::condition_variable Released;
    bool Held{false};
    int Waiting{0};
};

// Never destroyed: a thread that still flushes while the program's statics
// go looks here.
THolds& Holds()
{
    static THolds& holds = *new THolds;
    return holds;
}

void WaitIfHeld()
{
    if (!anyHeld.load(std::memory_order_acquire))
        return;
    THolds& holds = Holds();
    std::unique_lock<std::mutex> hold{holds.Lock};
    ++holds.Waiting;
    holds.Released.wait(hold, [&] { return !holds.Held; });
    --holds.Waiting;
}

using TFsync = int (*)(int);

} // namespace

THeldFlushes::THeldFlushes()
{
    THolds& holds = Holds();
    const std::lock_guard<std::mutex> hold{holds.Lock};
    holds.Held = true;
    anyHeld.store(true, std::memory_order_release);
}

THeldFlushes::~THeldFlushes()
{
    Release();
}

void THeldFlushes::Release()
{
    THolds& holds = Holds();
    {
        const std::lock_guard<std::mutex> hold{holds.Lock};
        holds.Held = false;
    }
    holds.Released.notify_all();
}

int THeldFlushes::Waiting() const
{
    THolds& holds = Holds();
    const std::lock_guard<std::mutex> hold{holds.Lock};
    return holds.Waiting;
}

} // namespace kmfm::test

extern "C" int fsync(int fd)
{
    kmfm::test::WaitIfHeld();
    // The next definition after this program's: the sanitizer's, or the C
    // library's.
    static const auto next = reinterpret_cast<kmfm::test::TFsync>(::dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}

extern "C" int syncfs(int fd)
{
    kmfm::test::WaitIfHeld();
    static const auto next = reinterpret_cast<kmfm::test::TFsync>(::dlsym(RTLD_NEXT, "syncfs"));
    return next(fd);
}
