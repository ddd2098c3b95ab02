// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/FolderWatch.h"

#include "platform/Inotify.h"
#include "platform/WakeUp.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <utility>

namespace kmfm::ui {

struct TFolderWatch::TShared {
    // Set before the thread starts; only read after.
    TBeforeAdd BeforeAdd;

    mutable std::mutex Mutex;
    // Asked by the user-interface thread: the newest request and its number.
    std::uint64_t Asked{0};
    std::string Folder;
    std::optional<std::vector<std::string>> Files;
    // Reported by the watching thread.
    std::uint64_t Done{0};
    TWatched Watched;
    bool Changed{false};
    // The request Settled was last emitted for (user-interface thread only).
    std::uint64_t SettledFor{0};
};

namespace {

// The folder as the kernel is given it: no final separator, no "." or "..".
std::string FolderKey(const std::string& folder)
{
    return QFile::encodeName(QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(folder)))).toStdString();
}

std::string FilePath(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

} // namespace

TFolderWatch::TFolderWatch(QObject* parent, TBeforeAdd beforeAdd)
    : QObject{parent},
      shared_{std::make_unique<TShared>()},
      queue_{std::make_unique<platform::TInotify>()},
      reported_{std::make_unique<platform::TWakeUp>()}
{
    shared_->BeforeAdd = std::move(beforeAdd);
    notifier_ = new QSocketNotifier{reported_->Descriptor(), QSocketNotifier::Read, this};
    connect(notifier_, &QSocketNotifier::activated, this, &TFolderWatch::TakeReport);
    thread_ = std::jthread{[this](std::stop_token stop) { Run(std::move(stop)); }};
}

TFolderWatch::~TFolderWatch()
{
    thread_.request_stop();
    // An add that has begun ends first (the kernel cannot be interrupted in
    // it); the requests after it are not carried out.
    queue_->Wake();
    thread_.join();
}

void TFolderWatch::Watch(const std::string& folder, std::optional<std::vector<std::string>> files)
{
    std::string key = FolderKey(folder);
    {
        const std::lock_guard lock{shared_->Mutex};
        // A change of the folder asked for before is no change of this one.
        if (key != shared_->Folder)
            shared_->Changed = false;
        shared_->Folder = std::move(key);
        shared_->Files = std::move(files);
        ++shared_->Asked;
    }
    queue_->Wake();
}

bool TFolderWatch::Pending() const
{
    const std::lock_guard lock{shared_->Mutex};
    return shared_->Done != shared_->Asked;
}

TFolderWatch::TWatched TFolderWatch::Watched() const
{
    const std::lock_guard lock{shared_->Mutex};
    return shared_->Watched;
}

void TFolderWatch::TakeReport()
{
    reported_->Take();
    bool changed = false;
    bool settled = false;
    {
        const std::lock_guard lock{shared_->Mutex};
        changed = std::exchange(shared_->Changed, false);
        settled = shared_->Done == shared_->Asked && shared_->SettledFor != shared_->Done;
        if (settled)
            shared_->SettledFor = shared_->Done;
    }
    if (changed)
        emit Changed();
    if (settled)
        emit Settled();
}

// The watching thread. It hands over nothing but through the shared state,
// and wakes the user-interface thread through reported_.
void TFolderWatch::Run(std::stop_token stop)
{
    TShared& shared = *shared_;
    platform::TInotify& queue = *queue_;
    std::uint64_t done = 0;
    // The folder of the request carried out last, and its watches.
    std::string folder;
    int folderWatch = -1;
    platform::TWatchEvents folderEvents = platform::TWatchEvents::FolderEntries;
    std::vector<int> fileWatches;
    // While the folder is missing (removed, renamed away, not made yet):
    // the nearest folder above it that exists, watched for what may bring
    // it back, so that the folder is watched again the moment it is there.
    int arrivalsWatch = -1;

    const auto publish = [&] {
        const std::lock_guard lock{shared.Mutex};
        shared.Watched = {folderWatch >= 0 ? std::vector<std::string>{folder} : std::vector<std::string>{},
                          fileWatches.size()};
    };
    const auto dropArrivals = [&] {
        if (arrivalsWatch >= 0)
            queue.Remove(arrivalsWatch);
        arrivalsWatch = -1;
    };
    // True when the missing folder is there again and watched.
    const auto follow = [&] {
        if (folderWatch >= 0 || folder.empty()) {
            dropArrivals();
            return false;
        }
        for (;;) {
            folderWatch = queue.Add(folder, folderEvents);
            if (folderWatch >= 0) {
                dropArrivals();
                return true;
            }
            std::string above = folder;
            int watch = -1;
            while (watch < 0) {
                const auto slash = above.find_last_of('/');
                if (slash == std::string::npos)
                    break;
                above = slash == 0 ? std::string{"/"} : above.substr(0, slash);
                watch = queue.Add(above, platform::TWatchEvents::Arrivals);
                if (above == "/")
                    break;
            }
            if (watch != arrivalsWatch)
                dropArrivals();
            arrivalsWatch = watch;
            // Made between the failed add and the watch above it: that
            // arrival was not seen, so look once more.
            if (watch < 0 || !QDir{QFile::decodeName(QByteArray::fromStdString(folder))}.exists())
                return false;
        }
    };

    const auto carryOut = [&] {
        std::uint64_t serial = 0;
        std::string asked;
        std::optional<std::vector<std::string>> files;
        {
            const std::lock_guard lock{shared.Mutex};
            if (shared.Asked == done)
                return;
            serial = shared.Asked;
            asked = shared.Folder;
            files = shared.Files;
        }
        for (const int watch : fileWatches)
            queue.Remove(watch);
        fileWatches.clear();
        const platform::TWatchEvents events =
            files ? platform::TWatchEvents::FolderEntriesAndAttributes : platform::TWatchEvents::FolderEntries;
        if (asked != folder || folderWatch < 0 || events != folderEvents) {
            if (folderWatch >= 0 && asked != folder)
                queue.Remove(folderWatch);
            folderWatch = -1;
            folder = asked;
            if (shared.BeforeAdd)
                shared.BeforeAdd(folder, stop);
            // The same folder again keeps its watch, with the new events.
            folderWatch = folder.empty() ? -1 : queue.Add(folder, events);
            folderEvents = events;
            if (stop.stop_requested())
                return;
        }
        if (files) {
            for (const std::string& name : *files) {
                const int watch = queue.Add(FilePath(folder, name), platform::TWatchEvents::File);
                if (watch >= 0 && std::find(fileWatches.begin(), fileWatches.end(), watch) == fileWatches.end())
                    fileWatches.push_back(watch);
            }
        }
        // A folder missing now is followed until it is there; its coming is
        // then a change like any other.
        if (follow()) {
            const std::lock_guard lock{shared.Mutex};
            shared.Changed = true;
        }
        done = serial;
        {
            const std::lock_guard lock{shared.Mutex};
            shared.Done = serial;
        }
        publish();
        reported_->Send();
    };

    while (!stop.stop_requested()) {
        carryOut();
        if (stop.stop_requested())
            break;
        std::vector<platform::TInotify::TEvent> events;
        try {
            events = queue.Wait();
        } catch (const std::system_error&) {
            return; // the queue cannot be read: nothing is watched any more
        }
        bool changed = false;
        bool arrivals = false;
        for (const platform::TInotify::TEvent& event : events) {
            // Events of watches replaced before are not of this folder.
            if (event.Watch >= 0 && event.Watch == folderWatch) {
                changed = true;
                if (event.Moved) {
                    // Renamed away: the watch would follow it wherever it
                    // went, but the player's folder is the path.
                    queue.Remove(folderWatch);
                    folderWatch = -1;
                } else if (event.Ended) {
                    folderWatch = -1;
                }
            } else if (const auto file = std::find(fileWatches.begin(), fileWatches.end(), event.Watch);
                       event.Watch >= 0 && file != fileWatches.end()) {
                changed = true;
                if (event.Ended)
                    fileWatches.erase(file);
            } else if (event.Watch >= 0 && event.Watch == arrivalsWatch) {
                arrivals = true;
                if (event.Ended || event.Moved)
                    dropArrivals();
            } else if (event.Watch < 0) {
                changed = true; // the queue overflowed
            }
        }
        if (changed || arrivals || folderWatch < 0) {
            if (follow())
                changed = true;
            publish();
        }
        if (!changed)
            continue;
        {
            const std::lock_guard lock{shared.Mutex};
            if (folder != shared.Folder)
                continue;
            shared.Changed = true;
        }
        reported_->Send();
    }
}

} // namespace kmfm::ui
