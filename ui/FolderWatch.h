// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The watch of the mission folder (and of some files in it) on a thread of
// its own: adding a watch resolves the folder's path, which a slow share
// makes slow, and the kernel may work through the folder's entries for it.
// Requests are carried out in order, the newest replacing any still
// waiting; a change is reported only for the folder asked for last.
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class QSocketNotifier;

namespace kmfm::platform {
class TInotify;
class TWakeUp;
} // namespace kmfm::platform

namespace kmfm::ui {

class TFolderWatch : public QObject {
    Q_OBJECT
public:
    // Called on the watching thread just before a folder's watch is added;
    // the stop token is the watch's own, requested when it is destroyed.
    // Tests hold the thread there.
    using TBeforeAdd = std::function<void(const std::string& folder, std::stop_token stop)>;

    // Raises std::system_error when the system gives no thread or no watch
    // queue.
    explicit TFolderWatch(QObject* parent = nullptr, TBeforeAdd beforeAdd = {});
    // Waits only for an add that has begun; requests still waiting are
    // dropped.
    ~TFolderWatch() override;
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Watches folder instead of what was watched: its entries (files made,
    // removed, renamed) and, when files are given, the attributes of its
    // files and each of the files named (a file changed in place is no change
    // of its folder). Without files, a file's attributes alone changing
    // (touch, chmod) goes unseen: for that the kernel would mark every entry
    // of the folder, which at 500,000 holds every open of a file in it for
    // tens of milliseconds. Returns at once.
    void Watch(const std::string& folder, std::optional<std::vector<std::string>> files);
    // The newest Watch has not been carried out yet.
    bool Pending() const;
    // What the newest carried-out Watch left watched: the folder (without a
    // final separator; none when it could not be watched) and how many files.
    struct TWatched {
        std::vector<std::string> Folders;
        std::size_t Files{0};
    };
    TWatched Watched() const;

signals:
    // The folder asked for last, or one of its watched files, has changed.
    void Changed();
    // The newest Watch has been carried out (watched, or found unwatchable).
    void Settled();

private:
    struct TShared;
    void Run(std::stop_token stop);
    void TakeReport();

    std::unique_ptr<TShared> shared_;
    std::unique_ptr<platform::TInotify> queue_;
    // The watching thread's reports to this thread; it never calls into Qt.
    std::unique_ptr<platform::TWakeUp> reported_;
    QSocketNotifier* notifier_{};
    std::jthread thread_;
};

} // namespace kmfm::ui
