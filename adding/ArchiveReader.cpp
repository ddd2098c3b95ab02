#include "adding/ArchiveReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <new>
#include <sys/stat.h>

namespace kmfm {

namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;

std::string ErrorOf(archive* a)
{
    const char* message = archive_error_string(a);
    return message ? message : "Damaged archive";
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
}

bool TArchiveReader::Open(const std::string& path)
{
    Close();
    archive_ = archive_read_new();
    if (!archive_)
        throw std::bad_alloc{};
    EnableFormats(archive_);
    if (archive_read_open_filename(archive_, path.c_str(), ReadBlockSize) != ARCHIVE_OK) {
        // Raised for a file that cannot be opened; no known format at all
        // shows as the first header.
        const int error = archive_errno(archive_);
        const std::string message = ErrorOf(archive_);
        Close();
        if (error == EILSEQ || error == -1)
            return false;
        throw EArchiveError{message};
    }
    return true;
}

bool TArchiveReader::Next(TEntry& entry)
{
    archive_entry* e = nullptr;
    const int result = archive_read_next_header(archive_, &e);
    if (result == ARCHIVE_EOF)
        return false;
    if (result < ARCHIVE_WARN || !e)
        throw EArchiveError{ErrorOf(archive_)};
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
        throw EArchiveError{ErrorOf(archive_)};
    return static_cast<std::size_t>(got);
}

long long TArchiveReader::Position() const
{
    return archive_ ? archive_filter_bytes(archive_, -1) : 0;
}

} // namespace kmfm
