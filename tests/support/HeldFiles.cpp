// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Fortified headers define openat inline, and a 64-bit file offset renames
// it: this file defines the plain functions for real, so it asks for neither.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include "tests/support/HeldFiles.h"

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>

namespace kmfm::test {
namespace {

// Constant-initialised: the C library's callers (Qt among them) open files
// before any constructor of this program has run.
std::atomic<bool> anyHeld{false};

struct THolds {
    std::mutex Lock;
    std::condition_variable Released;
    std::string Name;
    int Waiting{0};
};

// Never destroyed: once a file has been held, every opening looks here, also
// one by a thread that still runs while the program's statics go.
THolds& Holds()
{
    static THolds& holds = *new THolds;
    return holds;
}

const char* BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void WaitIfHeld(const char* path)
{
    if (!anyHeld.load(std::memory_order_acquire))
        return;
    THolds& holds = Holds();
    std::unique_lock<std::mutex> hold{holds.Lock};
    if (holds.Name.empty() || holds.Name != BaseName(path))
        return;
    ++holds.Waiting;
    holds.Released.wait(hold, [&] { return holds.Name.empty(); });
    --holds.Waiting;
}

using TOpenAt = int (*)(int, const char*, int, ...);

bool TakesMode(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// The next definition after this program's: the sanitizer's, or the C
// library's.
TOpenAt Next(const char* symbol)
{
    return reinterpret_cast<TOpenAt>(::dlsym(RTLD_NEXT, symbol));
}

int OpenAt(bool large, int folder, const char* path, int flags, unsigned mode)
{
    WaitIfHeld(path);
    static const TOpenAt plain = Next("openat");
    static const TOpenAt wide = Next("openat64");
    return (large ? wide : plain)(folder, path, flags, mode);
}

} // namespace

THeldFile::THeldFile(std::string name)
{
    THolds& holds = Holds();
    const std::lock_guard<std::mutex> hold{holds.Lock};
    holds.Name = std::move(name);
    anyHeld.store(true, std::memory_order_release);
}

THeldFile::~THeldFile()
{
    Release();
}

void THeldFile::Release()
{
    THolds& holds = Holds();
    {
        const std::lock_guard<std::mutex> hold{holds.Lock};
        holds.Name.clear();
    }
    holds.Released.notify_all();
}

int THeldFile::Waiting() const
{
    THolds& holds = Holds();
    const std::lock_guard<std::mutex> hold{holds.Lock};
    return holds.Waiting;
}

} // namespace kmfm::test

extern "C" {
int openat(int folder, const char* path, int flags, ...)
{
    unsigned mode = 0;
    if (kmfm::test::TakesMode(flags)) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, unsigned);
        va_end(rest);
    }
    return kmfm::test::OpenAt(false, folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    unsigned mode = 0;
    if (kmfm::test::TakesMode(flags)) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, unsigned);
        va_end(rest);
    }
    return kmfm::test::OpenAt(true, folder, path, flags, mode);
}
}
