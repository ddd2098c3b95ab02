// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The kernel's watches on folders and files (inotify), read on a thread of
// one's own, with a wake-up that any thread may send.
#include "platform/WakeUp.h"

#include <string>
#include <vector>

namespace kmfm::platform {

// What a watch reports.
enum class TWatchEvents {
    // A folder's entries: files made, removed or renamed in it, and the
    // folder removed or moved.
    FolderEntries,
    // The same, and the attributes of the folder and of every file in it
    // (touch, chmod). The kernel then marks every entry of the folder it
    // holds in memory, under a lock, when the watch is added: tens of
    // milliseconds for a folder of 500,000, during which every open of a
    // file in it waits, and the files' opens stay dearer for as long as
    // the watch lasts.
    FolderEntriesAndAttributes,
    // A file's contents and attributes, and its removal or renaming.
    File,
    // What may bring a missing folder back: entries made or moved into this
    // folder, and this folder itself removed or moved.
    Arrivals,
};

class TInotify {
public:
    // Raises std::system_error when the system gives no watch queue (a
    // user's limit of them reached).
    TInotify();
    ~TInotify();
    TInotify(const TInotify&) = delete;
    TInotify& operator=(const TInotify&) = delete;

    // The watch's number, or -1 when path cannot be watched (missing, not a
    // folder where one is asked for, no access, the limit of watches).
    int Add(const std::string& path, TWatchEvents events);
    void Remove(int watch);

    struct TEvent {
        // -1 when the kernel's queue overflowed: anything may have changed.
        int Watch{-1};
        // The watch has ended (its file or folder removed, or Remove).
        bool Ended{false};
        // The watched file or folder itself was moved: its path leads
        // elsewhere now, or nowhere.
        bool Moved{false};
    };
    // Blocks until there are events or a wake-up; returns the events read
    // (none after a wake-up alone).
    std::vector<TEvent> Wait();
    // Ends a Wait that runs or the next one; from any thread.
    void Wake();

private:
    int queue_{-1};
    TWakeUp wake_;
};

} // namespace kmfm::platform
