// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The file system calls an addition makes, seen and bent by the test: this
// test program defines fsync, syncfs, fdatasync, openat, linkat, link and
// renameat2 itself, so the code under test reaches these first; each records
// what it did and then does what the system does, unless told to fail.
#include <sys/types.h>

#include <cstddef>

#include <string>
#include <vector>

namespace kmfm::test {

struct TSystemCall {
    enum class TKind {
        FlushFile,   // fsync or fdatasync of a file
        FlushFolder, // fsync of a folder
        FlushAll,    // syncfs: everything on that file system
        Name,        // a file got a name: link, linkat or renameat2
    };
    TKind Kind;
    dev_t Device;
    ino_t Inode; // the file flushed or named; the folder flushed
    bool Failed;
    std::string NewName; // Name: the name given
};

struct TSystemBehaviour {
    int FileFlushError{0};       // errno for every flush of a file, 0: none
    int FolderFlushError{0};     // the same for folders
    bool RefuseUnnamed{false};   // O_TMPFILE: EOPNOTSUPP, as on NFS
    bool RefuseNoReplace{false}; // RENAME_NOREPLACE: EINVAL, as on NFS
    // errno for every syncfs, 0: none; a failed flush of a file fails it too
    int FileSystemFlushError{0};
    // The process is killed right after this many calls were recorded; 0:
    // never.
    std::size_t KillAfterCalls{0};
};

// Starts recording with this behaviour; the calls before are forgotten.
void StartRecording(const TSystemBehaviour& behaviour);
// Stops, and gives what was recorded; the calls after it pass through.
std::vector<TSystemCall> StopRecording();

} // namespace kmfm::test
