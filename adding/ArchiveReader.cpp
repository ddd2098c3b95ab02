// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "adding/ArchiveReader.h"

#include "platform/Errors.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm {

namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;
// How much of a file that reads as an empty tar is looked at for bytes
// other than zero.
constexpr std::size_t ZerosLookedAt = 1024 * 1024;

std::string ErrorOf(archive* a)
{
    const char* message = archive_error_string(a);
    return message ? message : "Damaged archive";
}

bool Mentions(std::string message, std::initializer_list<const char*> words)
{
    std::transform(message.begin(), message.end(), message.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return message.find(word) != std::string::npos; });
}

void EnableFormats(archive* a)
{
    archive_read_support_format_zip(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_tar(a);
    archive_read_support_format_gnutar(a);
    archive_read_support_filter_gzip(a);
    archive_read_support_filter_bzip2(a);
    archive_read_support_filter_xz(a);
    archive_read_support_filter_lzma(a);
    archive_read_support_filter_zstd(a);
    archive_read_support_filter_lz4(a);
    archive_read_support_filter_lzip(a);
    archive_read_support_filter_compress(a);
}

} // namespace

TArchiveReader::~TArchiveReader()
{
    Close();
}

void TArchiveReader::Close() noexcept
{
    if (archive_)
        archive_read_free(archive_);
    archive_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    headerAsked_ = false;
}

// The library's words say what it met; they are all there is to tell a cut
// or a password from other damage.
EArchiveError TArchiveReader::ErrorNow() const
{
    const std::string message = ErrorOf(archive_);
    // The library asks the format, and has none before a first header.
    const bool formatKnown = headerAsked_ && archive_format(archive_) != 0;
    if ((formatKnown && archive_read_has_encrypted_entries(archive_) > 0) ||
        Mentions(message, {"encrypt", "passphrase", "password"}))
        return EArchiveError{message, EArchiveError::TKind::Encrypted};
    if (Mentions(message, {"truncated", "premature end", "unexpected end", "unexpected eof"}))
        return EArchiveError{message, EArchiveError::TKind::CutShort};
    return EArchiveError{message};
}

bool TArchiveReader::Open(const std::string& path)
{
    Close();
    do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        platform::RaiseInOutError(errno, path);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        const bool regular = S_ISREG(st.st_mode);
        Close();
        if (regular)
            platform::RaiseInOutError(error, path);
        throw platform::EInOutError{platform::EInOutError::NotRegularFile,
                                    platform::EInOutError::ReasonText(platform::EInOutError::NotRegularFile), path};
    }
    archive_ = archive_read_new();
    if (!archive_)
        throw std::bad_alloc{};
    EnableFormats(archive_);
    if (archive_read_open_fd(archive_, fd_, ReadBlockSize) != ARCHIVE_OK) {
        // No known format at all says so (EILSEQ, or the library's -1 for
        // "unclassified"); a known one whose first bytes are there but cut
        // (a compressed stream that ends too soon) is damage.
        const int error = archive_errno(archive_);
        const EArchiveError failure = ErrorNow();
        Close();
        if (error == EILSEQ || (error == -1 && failure.Kind() == EArchiveError::TKind::Damaged))
            return false;
        throw failure;
    }
    return true;
}

bool TArchiveReader::OnlyZeros() const
{
    if (fd_ < 0 || archive_format(archive_) == 0 ||
        (archive_format(archive_) & ARCHIVE_FORMAT_BASE_MASK) != ARCHIVE_FORMAT_TAR)
        return false;
    std::array<unsigned char, ReadBlockSize> block{};
    for (off_t at = 0; at < static_cast<off_t>(ZerosLookedAt);) {
        const ssize_t got = ::pread(fd_, block.data(), block.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return at > 0;
        if (std::any_of(block.begin(), block.begin() + got, [](unsigned char c) { return c != 0; }))
            return false;
        at += got;
    }
    return true;
}

bool TArchiveReader::Next(TEntry& entry)
{
    archive_entry* e = nullptr;
    headerAsked_ = true;
    const int result = archive_read_next_header(archive_, &e);
    if (result == ARCHIVE_EOF)
        return false;
    if (result < ARCHIVE_WARN || !e)
        throw ErrorNow();
    const char* utf8 = archive_entry_pathname_utf8(e);
    const char* raw = utf8 ? utf8 : archive_entry_pathname(e);
    entry.Path = raw ? raw : "";
    // A hard link is a regular-file entry that names another entry.
    const mode_t type = archive_entry_filetype(e);
    if (archive_entry_hardlink(e) || archive_entry_symlink(e) || type == AE_IFLNK)
        entry.Type = TEntryType::Link;
    else if (type == AE_IFREG)
        entry.Type = TEntryType::RegularFile;
    else if (type == AE_IFDIR)
        entry.Type = TEntryType::Folder;
    else
        entry.Type = TEntryType::Other;
    entry.Encrypted = archive_entry_is_encrypted(e) != 0;
    entry.SizeKnown = archive_entry_size_is_set(e) != 0;
    entry.Size = entry.SizeKnown ? archive_entry_size(e) : 0;
    return true;
}

std::size_t TArchiveReader::Read(void* data, std::size_t size)
{
    const la_ssize_t got = archive_read_data(archive_, data, size);
    // A warning counts as a failure too: a bad checksum, for one, means the
    // bytes are not the ones that were packed.
    if (got < 0)
        throw ErrorNow();
    return static_cast<std::size_t>(got);
}

long long TArchiveReader::Position() const
{
    return archive_ ? archive_filter_bytes(archive_, -1) : 0;
}

} // namespace kmfm
