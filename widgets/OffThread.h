// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Work that blocks on the file system (listing a folder on a slow share, say)
// done on a thread of its own while the calling window keeps painting and
// answering the window manager. The call still returns its result (or raises
// its error) like a plain call: the player's input meanwhile waits in the
// queue, so no handler runs in the middle of another.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <exception>
#include <optional>
#include <thread>
#include <type_traits>

namespace kmfm::ui {

template <class F>
std::invoke_result_t<F&> WaitOffThread(F&& work)
{
    using TResult = std::invoke_result_t<F&>;
    static_assert(!std::is_void_v<TResult>, "WaitOffThread returns the work's result");
    std::optional<TResult> result;
    std::exception_ptr error;
    std::atomic<bool> ended{false};
    std::thread worker{[&] {
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        ended.store(true, std::memory_order_release);
    }};
    // The thread never calls into Qt: the loop looks at its flag, and the
    // join hands its result over.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ended.load(std::memory_order_acquire))
            loop.quit();
    });
    poll.start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

} // namespace kmfm::ui
