// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// One piece of work on a thread of its own that never calls into Qt (a scan,
// a sort). The user-interface thread looks at Ended; the flag and the join
// hand the result over, which a checker of data races sees as well.
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace kmfm::ui {

struct TThreadRun {
    std::exception_ptr Error;
    std::atomic<bool> Ended{false};
    std::thread Thread;

    bool HasEnded() const noexcept { return Ended.load(std::memory_order_acquire); }
    void Join()
    {
        if (Thread.joinable())
            Thread.join();
    }

    // Runs work on a new thread, its error kept in Error. Where the system
    // has no thread for it, the run ends at once with that error, as a failed
    // one does, so whatever waits for its end goes on.
    template <class F>
    void Launch(F work)
    {
        Ended.store(false, std::memory_order_relaxed);
        try {
            Thread = std::thread{[this, work = std::move(work)]() mutable {
                try {
                    work();
                } catch (...) {
                    Error = std::current_exception();
                }
                Ended.store(true, std::memory_order_release);
            }};
        } catch (...) {
            Error = std::current_exception();
            Ended.store(true, std::memory_order_release);
        }
    }
};

// Joins and lets go of the runs among retired that have ended.
template <class Run>
void JoinEnded(std::vector<std::shared_ptr<Run>>& retired)
{
    std::erase_if(retired, [](const std::shared_ptr<Run>& run) {
        if (!run->HasEnded())
            return false;
        run->Join();
        return true;
    });
}

} // namespace kmfm::ui
