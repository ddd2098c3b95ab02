// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A file written whole before it gets its name in a folder. Until then it has
// no name there (or a hidden temporary one that no listing of missions
// matches), so a failure, a cancel or a crash never leaves a partial file
// under the name; and giving it the name never replaces a file that has it.
#include <cstddef>
#include <string>

namespace kmfm::platform {

// A folder held open, so every file of one addition lands in the same folder
// even when its path is renamed meanwhile.
class TFolder {
public:
    // path with or without its final separator. Raises EInOutError naming
    // the folder when it cannot be opened.
    explicit TFolder(const std::string& path);
    ~TFolder();
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    int Fd() const noexcept { return fd_; }
    // With its final separator.
    const std::string& Path() const noexcept { return path_; }
    // True when something (a file, a folder, a link) has the name.
    bool Holds(const std::string& name) const;
    // Makes the names given so far last through a power cut: 0, or the
    // system's errno when they may not.
    int FlushError() const noexcept;
    // Makes everything written to the folder's file system durable (syncfs):
    // 0, or the errno of a failed write of any file there since the folder
    // was opened.
    int FlushFileSystemError() const noexcept;
    // The folder has been removed (its path may lead to another one now).
    bool Gone() const noexcept;

private:
    std::string path_;
    int fd_{-1};
};

class TNewFile {
public:
    enum class TKind {
        // Unnamed while written (O_TMPFILE) where the file system offers it,
        // else Hidden.
        Unnamed,
        // A hidden temporary name in the folder, removed unless placed. The
        // file is locked for as long as this object lives, so that a later
        // addition can tell a file left by a killed one from a live one.
        Hidden,
    };

    // Raises EInOutError naming the folder when no file can be made there.
    explicit TNewFile(const TFolder& folder, TKind kind = TKind::Unnamed);
    // A file not placed is gone afterwards.
    ~TNewFile();
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    // Raise EInOutError with the system's reason ("No space left on device").
    void Write(const void* data, std::size_t size);
    void Flush();
    // The same, for a thread of its own: 0 or the system's errno.
    int FlushError() noexcept;

    // A path through which the bytes written so far can be read (only while
    // this object lives).
    std::string ReadPath() const;
    // Reads size bytes at offset; fewer only at the end of the file.
    std::size_t ReadAt(void* data, std::size_t size, long long offset) const;
    long long Size() const noexcept { return size_; }
    bool Unnamed() const noexcept { return tempName_.empty(); }

    // True when the folder's file name (a link followed) holds exactly the
    // bytes written here.
    bool SameAs(const std::string& name) const;

    // Gives the file name in the folder. Returns false, changing nothing,
    // when something has that name already; raises EInOutError naming the
    // file for any other failure.
    bool Place(const std::string& name);

private:
    const TFolder& folder_;
    int fd_{-1};
    std::string tempName_; // empty for an unnamed file
    bool placed_{false};
    long long size_{0};
};

// Removes the hidden temporary files that additions killed before they
// ended left in the folder: ours by their name, regular files of this user,
// held by no live process (none has them locked) and unchanged for a while
// (a file made a moment ago may not be locked yet). Returns how many went.
int RemoveStaleNewFiles(const TFolder& folder);

// Raises EInOutError "<folder>: <system's reason>" when no new file can be
// made in the folder (a read-only mount, no permission, no folder). Leaves
// nothing behind.
void CheckFolderWritable(const std::string& folder);

} // namespace kmfm::platform
