// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/Archives.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kmfm::test {

namespace {

void Check(archive* a, int result, const char* what)
{
    if (result < ARCHIVE_WARN)
        throw std::runtime_error{std::string{what} + ": " +
                                 (archive_error_string(a) ? archive_error_string(a) : "failed")};
}

uint32_t Crc32(const std::string& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Put(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A block of the RAR 4 layout: its CRC is the low half of the CRC-32 of the
// block from its type byte on.
std::string Block(const std::string& fromType)
{
    std::string block;
    Put(block, Crc32(fromType) & 0xFFFF, 2);
    return block + fromType;
}

} // namespace

void WriteArchive(const std::string& path, const std::string& format, const std::string& filter,
                  const std::vector<TArchiveEntry>& entries)
{
    archive* a = archive_write_new();
    if (format == "zip")
        Check(a, archive_write_set_format_zip(a), "zip");
    else if (format == "7z")
        Check(a, archive_write_set_format_7zip(a), "7z");
    else if (format == "gnutar")
        Check(a, archive_write_set_format_gnutar(a), "gnutar");
    else
        Check(a, archive_write_set_format_pax_restricted(a), "tar");
    if (!filter.empty())
        Check(a, archive_write_add_filter_by_name(a, filter.c_str()), filter.c_str());
    Check(a, archive_write_open_filename(a, path.c_str()), path.c_str());
    for (const TArchiveEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.Path.c_str());
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_mtime(entry, 1700000000, 0);
        switch (e.Kind) {
        case TArchiveEntry::TKind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.Bytes.size()));
            if (e.SparseSize > 0) {
                archive_entry_set_size(entry, e.SparseSize);
                archive_entry_sparse_add_entry(entry, 0, static_cast<la_int64_t>(e.Bytes.size()));
            }
            break;
        case TArchiveEntry::TKind::StreamedFile: archive_entry_set_filetype(entry, AE_IFREG); break;
        case TArchiveEntry::TKind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case TArchiveEntry::TKind::SymbolicLink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.Target.c_str());
            break;
        case TArchiveEntry::TKind::HardLink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.Target.c_str());
            archive_entry_set_size(entry, 0);
            break;
        case TArchiveEntry::TKind::CharDevice:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdev(entry, makedev(1, 3)); // /dev/null's numbers
            break;
        case TArchiveEntry::TKind::Fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
        }
        Check(a, archive_write_header(a, entry), e.Path.c_str());
        const bool data = e.Kind == TArchiveEntry::TKind::File || e.Kind == TArchiveEntry::TKind::StreamedFile;
        if (data && !e.Bytes.empty() &&
            archive_write_data(a, e.Bytes.data(), e.Bytes.size()) != static_cast<la_ssize_t>(e.Bytes.size()))
            Check(a, ARCHIVE_FATAL, e.Path.c_str());
        archive_entry_free(entry);
    }
    Check(a, archive_write_close(a), "close");
    archive_write_free(a);
}

void WriteEncrypted7z(const std::string& path, const std::string& name)
{
    // Every number here is below 128, which the 7z layout writes as one byte.
    const std::string packed(32, '\x5A');
    std::string header;
    header += '\x01';                                                 // header
    header += '\x04';                                                 // main streams
    header += std::string{"\x06\x00\x01\x09\x20\x00", 6};             // pack info: at 0, one stream of 32 bytes
    header += std::string{"\x07\x0B\x01\x00", 4};                     // unpack info: one folder, inline
    header += std::string{"\x01\x24\x06\xF1\x07\x01\x02\x00\x00", 9}; // one coder: AES, 2 property bytes
    header += std::string{"\x0C\x10\x00", 3};                         // unpacked: 16 bytes; end of unpack info
    header += std::string{"\x08\x0A\x01", 3};                         // substreams: the one's CRC, given
    Put(header, 0, 4);
    header += std::string{"\x00\x00", 2}; // end of substreams, end of main streams
    std::string utf16;
    for (const char c : name)
        utf16 += std::string{c, '\0'};
    utf16 += std::string{"\0\0", 2};
    header += std::string{"\x05\x01\x11", 3}; // files: one, its name
    Put(header, utf16.size() + 1, 1);
    header += '\x00'; // not external
    header += utf16;
    header += std::string{"\x00\x00", 2}; // end of files, end of header

    std::string start;
    Put(start, packed.size(), 8); // next header offset
    Put(start, header.size(), 8);
    Put(start, Crc32(header), 4);
    std::string out{"7z\xBC\xAF\x27\x1C\x00\x04", 8};
    Put(out, Crc32(start), 4);
    out += start + packed + header;
    std::ofstream stream{path, std::ios::binary};
    stream << out;
    if (!stream.flush())
        throw std::runtime_error{"cannot write " + path};
}

void WriteStoredRar(const std::string& path, const std::vector<TArchiveEntry>& files)
{
    std::string out{"Rar!\x1A\x07\x00", 7};
    std::string main;
    Put(main, 0x73, 1);  // archive header
    Put(main, 0, 2);     // flags
    Put(main, 13, 2);    // header size
    Put(main, 0, 2 + 4); // reserved
    out += Block(main);
    for (const TArchiveEntry& f : files) {
        std::string file;
        Put(file, 0x74, 1);                                      // file header
        Put(file, 0x8000, 2);                                    // data follows the header
        Put(file, static_cast<uint32_t>(32 + f.Path.size()), 2); // header size
        Put(file, static_cast<uint32_t>(f.Bytes.size()), 4);     // packed size
        Put(file, static_cast<uint32_t>(f.Bytes.size()), 4);     // unpacked size
        Put(file, 3, 1);                                         // made on Unix
        Put(file, Crc32(f.Bytes), 4);                            // data CRC
        Put(file, (44u << 25) | (1u << 21) | (1u << 16), 4);     // 2024-01-01, DOS time
        Put(file, 20, 1);                                        // version to unpack
        Put(file, 0x30, 1);                                      // stored
        Put(file, static_cast<uint32_t>(f.Path.size()), 2);      // name size
        Put(file, S_IFREG | 0644, 4);                            // attributes
        file += f.Path;
        out += Block(file) + f.Bytes;
    }
    out += std::string{"\xC4\x3D\x7B\x00\x40\x07\x00", 7}; // end of archive
    std::ofstream stream{path, std::ios::binary};
    stream << out;
    if (!stream.flush())
        throw std::runtime_error{"cannot write " + path};
}

} // namespace kmfm::test
