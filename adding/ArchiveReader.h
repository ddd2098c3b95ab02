// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// One archive read front to back through libarchive: zip, 7z, rar, tar and
// tar compressed with gzip, bzip2, xz, lzma, zstd, lz4 or lzip, told by their
// content. Formats that take data from elsewhere (an mtree file names files
// on the disk) or call outside programs are not enabled.
#include <cstddef>
#include <stdexcept>
#include <string>

struct archive;
struct archive_entry;

namespace kmfm {

// libarchive's own message for a damaged or unreadable archive.
class EArchiveError : public std::runtime_error {
public:
    enum class TKind {
        Damaged,
        // Its data ends before the archive does.
        CutShort,
        // Protected by a password, which is not asked for.
        Encrypted,
    };
    explicit EArchiveError(const std::string& message, TKind kind = TKind::Damaged)
        : std::runtime_error{message}, kind_{kind}
    {
    }
    TKind Kind() const noexcept { return kind_; }

private:
    TKind kind_;
};

class TArchiveReader {
public:
    enum class TEntryType { RegularFile, Folder, Link, Other };

    struct TEntry {
        std::string Path; // as the archive names it
        TEntryType Type{TEntryType::Other};
        bool SizeKnown{false};
        long long Size{0};
        bool Encrypted{false};
    };

    // Opens path without waiting for it (a FIFO would be waited on for
    // ever); false when it is no archive of a known format (the file is
    // then left alone). Raises platform::EInOutError naming the file when it
    // cannot be opened or is no regular file, EArchiveError when it cannot
    // be read.
    bool Open(const std::string& path);
    ~TArchiveReader();

    // The next entry; false at the end. Raises EArchiveError for a damaged
    // archive: nothing after that can be trusted.
    bool Next(TEntry& entry);
    // Up to size bytes of the current entry's data, 0 at its end. Raises
    // EArchiveError when the data cannot be read (damage, a password).
    std::size_t Read(void* data, std::size_t size);
    // How far into the archive's file the reading has come, in bytes.
    long long Position() const;
    // The file read as an archive with no entry is only zero bytes at its
    // start, which is an empty tar to the library but no archive to anyone
    // who made it.
    bool OnlyZeros() const;

private:
    void Close() noexcept;
    EArchiveError ErrorNow() const;
    archive* archive_{nullptr};
    int fd_{-1};
    bool headerAsked_{false};
};

} // namespace kmfm
