// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/WakeUp.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

namespace kmfm::platform {

TWakeUp::TWakeUp() : fd_{::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)}
{
    if (fd_ < 0)
        throw std::system_error{errno, std::generic_category(), "eventfd"};
}

TWakeUp::~TWakeUp()
{
    ::close(fd_);
}

void TWakeUp::Send()
{
    const std::uint64_t one = 1;
    // Fails only when the counter is full, which is a wake-up waiting too.
    [[maybe_unused]] const ssize_t put = ::write(fd_, &one, sizeof one);
}

bool TWakeUp::Take()
{
    std::uint64_t count = 0;
    return ::read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
}

} // namespace kmfm::platform
