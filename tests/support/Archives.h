// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Archives made by the tests themselves: libarchive writes zip, 7z and tar in
// its compressed forms, with any entry a hostile archive could hold; rar,
// which no free tool writes, is built by hand (stored, uncompressed).
#include <string>
#include <vector>

namespace kmfm::test {

struct TArchiveEntry {
    // StreamedFile: a file whose size is not told before its data (zip then
    // writes it after the data, as a zip written while streaming does).
    enum class TKind { File, Folder, SymbolicLink, HardLink, CharDevice, Fifo, StreamedFile };
    std::string Path{};
    std::string Bytes{};
    TKind Kind{TKind::File};
    std::string Target{}; // for the two links
    // A file of this size that holds only Bytes at its start, the rest a
    // hole the archive does not store (tar only).
    long long SparseSize{0};
};

// format: "zip", "7z", "tar" (pax), "gnutar"; filter: "", "gzip", "bzip2",
// "xz", "zstd", "lz4". Throws std::runtime_error when libarchive refuses.
void WriteArchive(const std::string& path, const std::string& format, const std::string& filter,
                  const std::vector<TArchiveEntry>& entries);

// A 7z archive of one file whose data is encrypted with AES (the bytes are
// no real cipher text: no reader may get that far without the password).
void WriteEncrypted7z(const std::string& path, const std::string& name);

// A RAR 4 archive of regular files stored without compression.
void WriteStoredRar(const std::string& path, const std::vector<TArchiveEntry>& files);

} // namespace kmfm::test
