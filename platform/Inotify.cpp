// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Inotify.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kmfm::platform {

namespace {

std::uint32_t MaskOf(TWatchEvents events)
{
    // The folder and file masks Qt's watcher uses, so that what is seen is
    // what was seen with it; FolderEntries leaves out IN_ATTRIB, the one
    // event of a folder's files that makes the kernel mark each of them.
    constexpr std::uint32_t entries = IN_MOVE | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    switch (events) {
    case TWatchEvents::FolderEntries: return entries;
    case TWatchEvents::FolderEntriesAndAttributes: return entries | IN_ATTRIB;
    case TWatchEvents::Arrivals: return IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    case TWatchEvents::File: break;
    }
    return IN_ATTRIB | IN_MODIFY | IN_MOVE | IN_MOVE_SELF | IN_DELETE_SELF;
}

[[noreturn]] void RaiseSystemError(const char* what)
{
    throw std::system_error{errno, std::generic_category(), what};
}

} // namespace

TInotify::TInotify()
{
    queue_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (queue_ < 0)
        RaiseSystemError("inotify_init1");
}

TInotify::~TInotify()
{
    ::close(queue_);
}

int TInotify::Add(const std::string& path, TWatchEvents events)
{
    return ::inotify_add_watch(queue_, path.c_str(), MaskOf(events));
}

void TInotify::Remove(int watch)
{
    ::inotify_rm_watch(queue_, watch);
}

std::vector<TInotify::TEvent> TInotify::Wait()
{
    std::array<pollfd, 2> fds{{{queue_, POLLIN, 0}, {wake_.Descriptor(), POLLIN, 0}}};
    while (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno != EINTR)
            RaiseSystemError("poll");
    }
    if (fds[1].revents != 0)
        wake_.Take();
    std::vector<TEvent> events;
    if (fds[0].revents == 0)
        return events;
    alignas(inotify_event) std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t got = ::read(queue_, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN)
                return events;
            RaiseSystemError("read");
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0)
                events.push_back({-1, false, false});
            else
                events.push_back({event.wd, (event.mask & IN_IGNORED) != 0, (event.mask & IN_MOVE_SELF) != 0});
        }
    }
}

void TInotify::Wake()
{
    wake_.Send();
}

} // namespace kmfm::platform
