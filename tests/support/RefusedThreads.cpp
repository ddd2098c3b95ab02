// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/RefusedThreads.h"

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <pthread.h>

namespace kmfm::test {
namespace {

// Constant-initialised: threads may start before any constructor has run.
// -1: nothing is refused.
std::atomic<int> allowedStarts{-1};
std::atomic<int> refusedStarts{0};

bool MayStart()
{
    int left = allowedStarts.load(std::memory_order_acquire);
    while (left > 0 && !allowedStarts.compare_exchange_weak(left, left - 1, std::memory_order_acq_rel))
        ;
    if (left != 0)
        return true;
    refusedStarts.fetch_add(1, std::memory_order_relaxed);
    return false;
}

} // namespace

TRefusedThreads::TRefusedThreads(int allowed)
{
    refusedStarts.store(0, std::memory_order_relaxed);
    allowedStarts.store(allowed, std::memory_order_release);
}

TRefusedThreads::~TRefusedThreads()
{
    allowedStarts.store(-1, std::memory_order_release);
}

int TRefusedThreads::Refused() const
{
    return refusedStarts.load(std::memory_order_relaxed);
}

} // namespace kmfm::test

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) noexcept
{
    using TCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // The next definition after this program's: the sanitizer's, or the C
    // library's.
    static const auto next = reinterpret_cast<TCreate>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (!kmfm::test::MayStart())
        return EAGAIN;
    return next(thread, attr, start, arg);
}
