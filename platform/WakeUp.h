// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A wake-up one thread sends another: a counter the kernel keeps (eventfd),
// so a wake-up sent before the other thread waits is not lost, and a checker
// of data races sees the hand-over.
namespace kmfm::platform {

class TWakeUp {
public:
    // Raises std::system_error when the system gives no descriptor.
    TWakeUp();
    ~TWakeUp();
    TWakeUp(const TWakeUp&) = delete;
    TWakeUp& operator=(const TWakeUp&) = delete;

    // From any thread.
    void Send();
    // Takes the wake-ups sent so far; true when there was one.
    bool Take();
    // Readable while a wake-up waits (for poll or an event loop's notifier).
    int Descriptor() const noexcept { return fd_; }

private:
    int fd_{-1};
};

} // namespace kmfm::platform
