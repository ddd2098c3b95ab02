// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "adding/Export.h"

#include "platform/FileRename.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm {

namespace {

constexpr std::size_t BlockBytes = 64 * 1024;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string{"/"} : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Raise(int error, const std::string& file)
{
    throw platform::EInOutError{platform::EInOutError::DiskReadError, std::strerror(error), file, error};
}

class TFd {
public:
    explicit TFd(int fd) : fd_{fd} {}
    ~TFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const noexcept { return fd_; }
    // Closes now, giving the error a late write reports there.
    int Close() noexcept
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The hidden file the archive is written to, removed unless it got its name.
class TTempArchive {
public:
    explicit TTempArchive(const std::string& archive) : folder_{FolderOf(archive)}
    {
        const std::string name = NameOf(archive);
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, ".%d-%d.part", static_cast<int>(::getpid()), attempt);
            path_ = folder_ + "/." + name + suffix;
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            Raise(errno, archive);
    }
    ~TTempArchive()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!placed_)
            ::unlink(path_.c_str());
    }
    TTempArchive(const TTempArchive&) = delete;
    TTempArchive& operator=(const TTempArchive&) = delete;

    int Fd() const noexcept { return fd_; }
    const std::string& Path() const noexcept { return path_; }
    const std::string& Folder() const noexcept { return folder_; }
    int Close() noexcept
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }
    void Placed() noexcept { placed_ = true; }

private:
    std::string folder_;
    std::string path_;
    int fd_{-1};
    bool placed_{false};
};

struct TWriteTarget {
    int Fd;
    int Error{0};
};

la_ssize_t WriteToFd(struct archive*, void* data, const void* buffer, size_t length)
{
    auto* target = static_cast<TWriteTarget*>(data);
    const char* at = static_cast<const char*>(buffer);
    size_t left = length;
    while (left > 0) {
        const ssize_t n = ::write(target->Fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            target->Error = n < 0 ? errno : ENOSPC;
            return -1;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    return static_cast<la_ssize_t>(length);
}

using TArchivePtr = std::unique_ptr<struct archive, decltype(&archive_write_free)>;
using TEntryPtr = std::unique_ptr<struct archive_entry, decltype(&archive_entry_free)>;

// The write failed: the disk's reason when the disk said no, libarchive's
// own otherwise; both name the archive.
[[noreturn]] void RaiseWrite(struct archive* a, const TWriteTarget& target, const std::string& archive)
{
    if (target.Error != 0)
        Raise(target.Error, archive);
    const char* message = archive_error_string(a);
    throw platform::EInOutError{platform::EInOutError::DiskReadError, message ? message : "cannot write the archive",
                                archive};
}

} // namespace

EExportTargetTaken::EExportTargetTaken(std::string archive)
    : platform::Exception{"\"" + archive + "\" is there already; it was not replaced."}, archive_{std::move(archive)}
{
}

TExportResult ExportMissions(const std::vector<std::string>& files, const std::string& archive,
                             TExportObserver& observer, bool replace)
{
    std::set<std::string> names;
    for (const std::string& file : files)
        if (!names.insert(NameOf(file)).second)
            throw platform::EInOutError{platform::EInOutError::InvalidFileName,
                                        "two files of this name cannot go into one archive", file};
    struct stat existing {};
    if (!replace && ::lstat(archive.c_str(), &existing) == 0)
        throw EExportTargetTaken{archive};

    TTempArchive temp{archive};
    TWriteTarget target{temp.Fd()};
    TArchivePtr a{archive_write_new(), &archive_write_free};
    if (!a || archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        archive_write_open2(a.get(), &target, nullptr, &WriteToFd, nullptr, nullptr) != ARCHIVE_OK)
        RaiseWrite(a.get(), target, archive);

    long long total = 0;
    for (const std::string& file : files) {
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0)
            total += st.st_size;
    }
    long long done = 0;
    TExportResult result;
    std::string block(BlockBytes, '\0');
    for (const std::string& file : files) {
        if (observer.CancelRequested()) {
            result.Cancelled = true;
            return result;
        }
        const std::string name = NameOf(file);
        observer.Working(name, total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0);
        TFd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
        if (in.Get() < 0)
            platform::RaiseInOutError(errno, file);
        struct stat st {};
        if (::fstat(in.Get(), &st) != 0)
            platform::RaiseInOutError(errno, file);
        if (!S_ISREG(st.st_mode))
            throw platform::EInOutError{platform::EInOutError::NotRegularFile,
                                        platform::EInOutError::ReasonText(platform::EInOutError::NotRegularFile), file};
        TEntryPtr entry{archive_entry_new(), &archive_entry_free};
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), st.st_size);
        archive_entry_set_mtime(entry.get(), st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
            RaiseWrite(a.get(), target, archive);
        long long left = st.st_size;
        while (left > 0) {
            if (observer.CancelRequested()) {
                result.Cancelled = true;
                return result;
            }
            const ssize_t n = ::read(in.Get(), block.data(), block.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                platform::RaiseInOutError(errno, file);
            // The size is in the entry's header already: a file that shrank
            // or grew while it was read would be packed wrong.
            if (n == 0 || n > left)
                throw platform::EInOutError{platform::EInOutError::DiskReadError, "the file changed while it was read",
                                            file};
            if (archive_write_data(a.get(), block.data(), static_cast<size_t>(n)) != n)
                RaiseWrite(a.get(), target, archive);
            left -= n;
            done += n;
        }
        char extra = 0;
        if (::read(in.Get(), &extra, 1) != 0)
            throw platform::EInOutError{platform::EInOutError::DiskReadError, "the file changed while it was read",
                                        file};
        ++result.Files;
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        RaiseWrite(a.get(), target, archive);
    if (::fsync(temp.Fd()) != 0)
        Raise(errno, archive);
    if (const int error = temp.Close(); error != 0)
        Raise(error, archive);

    if (replace) {
        if (::rename(temp.Path().c_str(), archive.c_str()) != 0)
            Raise(errno, archive);
    } else {
        try {
            platform::RenameNoReplace(temp.Path(), archive);
        } catch (const platform::ERenameError& error) {
            if (error.Errno() == EEXIST)
                throw EExportTargetTaken{archive};
            Raise(error.Errno(), archive);
        }
    }
    temp.Placed();
    TFd folder{::open(temp.Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.Get() < 0 || ::fsync(folder.Get()) != 0)
        result.NotFlushed = std::strerror(errno);
    observer.Working({}, 1.0);
    return result;
}

} // namespace kmfm
