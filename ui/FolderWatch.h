#pragma once
// The watch of the mission folder (and of some files in it) on a thread of
// its own. Adding a watch to a folder costs the kernel a walk over every
// entry of it that it holds in memory (tens of milliseconds at 500,000), so
// it must not run on the user-interface thread. Requests are carried out in
// order, the newest replacing any still waiting; a change is reported only
// for the folder asked for last.
#include <QObject>

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace kmfm::ui {

class TFolderWatch : public QObject {
    Q_OBJECT
public:
    // Called on the watching thread just before a folder's watch is added;
    // the stop token is the watch's own, requested when it is destroyed.
    // Tests hold the thread there.
    using TBeforeAdd = std::function<void(const std::string& folder, std::stop_token stop)>;

    explicit TFolderWatch(QObject* parent = nullptr, TBeforeAdd beforeAdd = {});
    // Waits only for an add that has begun; requests still waiting are
    // dropped.
    ~TFolderWatch() override;
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Watches folder and the files of it named in names (a change of a file
    // in place is not a change of its folder) instead of what was watched.
    // Returns at once.
    void Watch(const std::string& folder, std::vector<std::string> names);
    // The newest Watch has not been carried out yet.
    bool Pending() const;
    // What the newest carried-out Watch left watched, as the watcher holds
    // it: the folders (the one asked for, without a final separator, or none
    // when it could not be watched) and how many files.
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

    // Between the two threads, for this class alone. They carry nothing:
    // what is asked and reported is in the shared state, under its lock, so
    // a checker of data races sees every hand-over.
    void Asked(QPrivateSignal);
    void Reported(QPrivateSignal);

private:
    struct TShared;
    void Run(std::stop_token stop);
    void TakeReport();

    std::unique_ptr<TShared> shared_;
    std::jthread thread_;
};

} // namespace kmfm::ui
