// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/GuardedBlocks.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace kmfm::test {

namespace {

struct TGuarded {
    void* User{};
    void* Base{};
    std::size_t Length{};
};

// Big blocks are few at a time in any test: a plain table is enough, and it
// allocates nothing itself.
std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}
std::array<TGuarded, 16384>& Table()
{
    static std::array<TGuarded, 16384> table;
    return table;
}

void* Guarded(std::size_t n)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // The new operator promises this alignment; a block of a multiple of it
    // ends exactly at the guard.
    constexpr std::size_t align = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    const std::size_t rounded = (n + align - 1) / align * align;
    const std::size_t pages = (rounded + page - 1) / page;
    const std::size_t length = (pages + 1) * page;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    char* guard = static_cast<char*>(base) + pages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        munmap(base, length);
        return nullptr;
    }
    void* user = guard - rounded;
    const std::lock_guard<std::mutex> hold{TableLock()};
    for (TGuarded& g : Table())
        if (g.User == nullptr) {
            g = {user, base, length};
            return user;
        }
    munmap(base, length);
    return nullptr;
}

bool ReleasedGuarded(void* p) noexcept
{
    if (p == nullptr)
        return false;
    TGuarded found;
    {
        const std::lock_guard<std::mutex> hold{TableLock()};
        for (TGuarded& g : Table())
            if (g.User == p) {
                found = g;
                g = {};
                break;
            }
    }
    if (found.User == nullptr)
        return false;
    munmap(found.Base, found.Length);
    return true;
}

void* Allocate(std::size_t n)
{
    if (n >= GuardedBlockBytes)
        if (void* p = Guarded(n))
            return p;
    return std::malloc(n == 0 ? 1 : n);
}

} // namespace

bool BlocksAreGuarded()
{
    return true;
}

} // namespace kmfm::test

void* operator new(std::size_t n)
{
    if (void* p = kmfm::test::Allocate(n))
        return p;
    throw std::bad_alloc{};
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return kmfm::test::Allocate(n);
}

void* operator new[](std::size_t n)
{
    return operator new(n);
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return kmfm::test::Allocate(n);
}

void operator delete(void* p) noexcept
{
    if (!kmfm::test::ReleasedGuarded(p))
        std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}
