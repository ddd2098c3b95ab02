// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/NewFile.h"

#include "platform/Errors.h"
#include "platform/FileRename.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kmfm::platform {

namespace {

constexpr mode_t NewFileMode = 0666; // less the umask, as for any new file
constexpr const char* HiddenPrefix = ".kmfm-new-";
constexpr std::size_t HiddenDigits = 16;
// A hidden file is locked a moment after it is made; one unlocked and
// unchanged for this long is no live addition's.
constexpr time_t StaleAfterSeconds = 10;

[[noreturn]] void RaiseSystem(int errnoValue, const std::string& name)
{
    // The system's own words: "No space left on device", "Read-only file
    // system" say more than the classic codes would.
    throw EInOutError{errnoValue, std::strerror(errnoValue), name, errnoValue};
}

std::string WithSeparator(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string ProcPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// A name no listing of missions or recordings matches, and that no other
// addition picks at the same moment.
std::string HiddenName()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char name[40];
    std::snprintf(name, sizeof name, "%s%016llx", HiddenPrefix, static_cast<unsigned long long>(random()));
    return name;
}

bool IsHiddenName(const char* name)
{
    const std::size_t prefix = std::strlen(HiddenPrefix);
    if (std::strncmp(name, HiddenPrefix, prefix) != 0 || std::strlen(name) != prefix + HiddenDigits)
        return false;
    return std::all_of(name + prefix, name + prefix + HiddenDigits,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// name is a temporary file of ours that no live addition holds.
bool IsStale(int folderFd, const char* name, time_t now)
{
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    struct stat named {};
    // The lock is held by the file's maker until it is named or gone; the
    // name is checked again under it, so a file named meanwhile is left.
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                       now - st.st_mtime >= StaleAfterSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
                       named.st_dev == st.st_dev;
    ::close(fd);
    return stale;
}

int OpenUnnamed(int folderFd)
{
    int fd;
    do {
        fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, NewFileMode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool UnnamedUnsupported(int errnoValue)
{
    // Old kernels say EISDIR, file systems without it EOPNOTSUPP.
    return errnoValue == EOPNOTSUPP || errnoValue == EISDIR || errnoValue == EINVAL;
}

} // namespace

TFolder::TFolder(const std::string& path) : path_{WithSeparator(path)}
{
    do {
        fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        RaiseSystem(errno, path_);
}

TFolder::~TFolder()
{
    ::close(fd_);
}

bool TFolder::Holds(const std::string& name) const
{
    struct stat st {};
    if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    RaiseSystem(errno, path_ + name);
}

int TFolder::FlushError() const noexcept
{
    return ::fsync(fd_) == 0 ? 0 : errno;
}

int TFolder::FlushFileSystemError() const noexcept
{
    return ::syncfs(fd_) == 0 ? 0 : errno;
}

bool TFolder::Gone() const noexcept
{
    struct stat st {};
    return ::fstat(fd_, &st) != 0 || st.st_nlink == 0;
}

TNewFile::TNewFile(const TFolder& folder, TKind kind) : folder_{folder}
{
    if (kind == TKind::Unnamed) {
        fd_ = OpenUnnamed(folder.Fd());
        if (fd_ >= 0)
            return;
        if (!UnnamedUnsupported(errno))
            RaiseSystem(errno, folder.Path());
    }
    for (;;) {
        std::string name = HiddenName();
        do {
            fd_ = ::openat(folder.Fd(), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, NewFileMode);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ >= 0) {
            tempName_ = std::move(name);
            // Where the file system has no locks the file is only taken for
            // stale by its age.
            ::flock(fd_, LOCK_EX | LOCK_NB);
            return;
        }
        if (errno != EEXIST)
            RaiseSystem(errno, folder.Path());
    }
}

TNewFile::~TNewFile()
{
    ::close(fd_);
    if (!tempName_.empty() && !placed_)
        ::unlinkat(folder_.Fd(), tempName_.c_str(), 0);
}

void TNewFile::Write(const void* data, std::size_t size)
{
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, at, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            RaiseSystem(errno, folder_.Path());
        }
        at += written;
        size -= static_cast<std::size_t>(written);
        size_ += written;
    }
}

void TNewFile::Flush()
{
    if (::fsync(fd_) != 0)
        RaiseSystem(errno, folder_.Path());
}

int TNewFile::FlushError() noexcept
{
    return ::fsync(fd_) == 0 ? 0 : errno;
}

std::string TNewFile::ReadPath() const
{
    return tempName_.empty() ? ProcPath(fd_) : folder_.Path() + tempName_;
}

std::size_t TNewFile::ReadAt(void* data, std::size_t size, long long offset) const
{
    std::size_t done = 0;
    auto* at = static_cast<char*>(data);
    while (done < size) {
        const ssize_t got = ::pread(fd_, at + done, size - done, offset + static_cast<long long>(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            RaiseSystem(errno, folder_.Path());
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool TNewFile::SameAs(const std::string& name) const
{
    int fd;
    do {
        fd = ::openat(folder_.Fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size_;
    constexpr std::size_t Block = 64 * 1024;
    std::string mine(Block, '\0');
    std::string theirs(Block, '\0');
    for (long long offset = 0; same && offset < size_; offset += Block) {
        const std::size_t want = static_cast<std::size_t>(std::min<long long>(Block, size_ - offset));
        const std::size_t got = ReadAt(mine.data(), want, offset);
        ssize_t read;
        do {
            read = ::pread(fd, theirs.data(), want, offset);
        } while (read < 0 && errno == EINTR);
        same = got == want && read == static_cast<ssize_t>(want) && mine.compare(0, want, theirs, 0, want) == 0;
    }
    ::close(fd);
    return same;
}

bool TNewFile::Place(const std::string& name)
{
    const int dir = folder_.Fd();
    if (tempName_.empty()) {
        // A link never replaces what has the name already.
        int result = ::linkat(AT_FDCWD, ProcPath(fd_).c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT) // no /proc: this way needs the right to read any file
            result = ::linkat(fd_, "", dir, name.c_str(), AT_EMPTY_PATH);
        if (result != 0) {
            if (errno == EEXIST)
                return false;
            RaiseSystem(errno, folder_.Path() + name);
        }
        placed_ = true;
        return true;
    }
    try {
        RenameNoReplace(folder_.Path() + tempName_, folder_.Path() + name);
    } catch (const ERenameError& e) {
        if (e.Errno() == EEXIST)
            return false;
        RaiseSystem(e.Errno(), folder_.Path() + name);
    }
    placed_ = true;
    return true;
}

int RemoveStaleNewFiles(const TFolder& folder)
{
    const int listFd = ::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return 0;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return 0;
    }
    std::vector<std::string> stale;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(list)) {
        if (IsHiddenName(entry->d_name) && IsStale(folder.Fd(), entry->d_name, now))
            stale.emplace_back(entry->d_name);
    }
    ::closedir(list);
    int removed = 0;
    for (const std::string& name : stale)
        removed += ::unlinkat(folder.Fd(), name.c_str(), 0) == 0 ? 1 : 0;
    return removed;
}

void CheckFolderWritable(const std::string& folder)
{
    const TFolder open{folder};
    // Making a file is the only sure test: permission bits do not bind root,
    // and a read-only mount or a full quota shows only when one is made.
    const TNewFile probe{open};
}

} // namespace kmfm::platform
