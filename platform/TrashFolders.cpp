// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/TrashFolders.h"

#include "platform/Errors.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kmfm::platform {

namespace {

constexpr int MostNumbers = 10000;

class TFd {
public:
    explicit TFd(int fd = -1) noexcept : fd_{fd} {}
    ~TFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(TFd&& other) noexcept : fd_{std::exchange(other.fd_, -1)} {}
    TFd& operator=(TFd&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const noexcept { return fd_; }
    bool Valid() const noexcept { return fd_ >= 0; }

private:
    int fd_;
};

std::string Parent(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string{"/"} : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// The folder name inside at, made (mode 700) when missing: only a real
// folder, not a link to one, owned by user and on the file system dev.
TFd OwnFolderAt(int at, const std::string& name, uid_t user, dev_t dev)
{
    if (::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST)
        return TFd{};
    TFd folder{::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    if (!folder.Valid() || ::fstat(folder.Get(), &st) != 0 || st.st_uid != user || st.st_dev != dev)
        return TFd{};
    return folder;
}

// The top of the file system that holds folder: the highest folder above it
// on the same device.
std::string TopOf(const std::string& folder, dev_t dev)
{
    std::string top = folder;
    while (top != "/") {
        const std::string up = Parent(top);
        struct stat st {};
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != dev)
            break;
        top = up;
    }
    return top;
}

// The device the home trash is on, or would be on once made.
bool DeviceOfNearest(std::string path, dev_t& dev)
{
    for (;;) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            dev = st.st_dev;
            return true;
        }
        if (path == "/" || path.empty() || path == ".")
            return false;
        path = Parent(path);
    }
}

bool MakePath(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (path == "/" || !MakePath(Parent(path)))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string NumberedName(const std::string& name, int number)
{
    const auto dot = name.find_last_of('.');
    const bool extension = dot != std::string::npos && dot > 0;
    const std::string stem = extension ? name.substr(0, dot) : name;
    return stem + " (" + std::to_string(number) + ")" + (extension ? name.substr(dot) : std::string{});
}

std::string DeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Renames path to name in the folder at to, never over a file that has the
// name: EEXIST then. Where the file system does not know the flag, a link
// and the old name's removal do the same.
int RenameInto(const std::string& path, int to, const std::string& name)
{
    if (::renameat2(AT_FDCWD, path.c_str(), to, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::linkat(AT_FDCWD, path.c_str(), to, name.c_str(), 0) != 0)
        return errno;
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(to, name.c_str(), 0);
        return error;
    }
    return 0;
}

struct TTrashFolder {
    std::string Path; // the trash itself: .../Trash, $topdir/.Trash-1000
    TFd Files;
    TFd Info;
    // Where the records' paths start from: "" for absolute ones.
    std::string Top;
};

// The trash's files/ and info/, real folders of the user's.
bool OpenInside(TTrashFolder& trash, int trashFd, uid_t user, dev_t dev)
{
    trash.Files = OwnFolderAt(trashFd, "files", user, dev);
    trash.Info = OwnFolderAt(trashFd, "info", user, dev);
    return trash.Files.Valid() && trash.Info.Valid();
}

std::optional<TTrashFolder> HomeTrash(const TTrashPlaces& places, dev_t dev)
{
    if (places.DataHome.empty() || places.DataHome[0] != '/' || !MakePath(places.DataHome))
        return std::nullopt;
    TTrashFolder trash;
    trash.Path = Joined(places.DataHome, "Trash");
    if (::mkdir(trash.Path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // The player's own data folder: a link they made there is followed.
    const TFd folder{::open(trash.Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    struct stat st {};
    if (!folder.Valid() || ::fstat(folder.Get(), &st) != 0 || st.st_uid != places.User || st.st_dev != dev)
        return std::nullopt;
    if (!OpenInside(trash, folder.Get(), places.User, dev))
        return std::nullopt;
    return trash;
}

std::optional<TTrashFolder> TopTrash(const std::string& top, const TTrashPlaces& places, dev_t dev)
{
    const TFd topFd{::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!topFd.Valid())
        return std::nullopt;
    const std::string user = std::to_string(places.User);
    // The shared .Trash counts only as a real folder with the sticky bit,
    // which keeps others from replacing what is in it.
    const TFd shared{::openat(topFd.Get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    if (shared.Valid() && ::fstat(shared.Get(), &st) == 0 && (st.st_mode & S_ISVTX) != 0 && st.st_dev == dev) {
        const TFd own = OwnFolderAt(shared.Get(), user, places.User, dev);
        TTrashFolder trash;
        trash.Path = Joined(top, ".Trash/" + user);
        trash.Top = top;
        if (own.Valid() && OpenInside(trash, own.Get(), places.User, dev))
            return trash;
    }
    const TFd own = OwnFolderAt(topFd.Get(), ".Trash-" + user, places.User, dev);
    TTrashFolder trash;
    trash.Path = Joined(top, ".Trash-" + user);
    trash.Top = top;
    if (own.Valid() && OpenInside(trash, own.Get(), places.User, dev))
        return trash;
    return std::nullopt;
}

std::string RecordedPath(const std::string& absolute, const std::string& top)
{
    if (top.empty())
        return absolute;
    const std::string prefix = top == "/" ? top : top + "/";
    return absolute.starts_with(prefix) ? absolute.substr(prefix.size()) : absolute;
}

} // namespace

std::string TrashInfoPath(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
                           byte == '/';
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 15];
        }
    }
    return escaped;
}

std::optional<TTrashed> MoveToTrashFolder(const std::string& path, const TTrashPlaces& places)
{
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0)
        RaiseInOutError(errno, path);
    // The folder's real path: records name where the file really was.
    std::unique_ptr<char, decltype(&std::free)> real{::realpath(Parent(path).c_str(), nullptr), &std::free};
    if (!real)
        RaiseInOutError(errno, path);
    const std::string folder = real.get();
    const std::string name = BaseName(path);
    const std::string absolute = Joined(folder, name);

    dev_t homeDev{};
    std::optional<TTrashFolder> trash;
    if (DeviceOfNearest(places.DataHome, homeDev) && homeDev == file.st_dev)
        trash = HomeTrash(places, file.st_dev);
    else
        trash = TopTrash(TopOf(folder, file.st_dev), places, file.st_dev);
    if (!trash)
        return std::nullopt;

    const std::string record = "[Trash Info]\nPath=" + TrashInfoPath(RecordedPath(absolute, trash->Top)) +
                               "\nDeletionDate=" + DeletionDate() + "\n";
    for (int number = 1; number <= MostNumbers; ++number) {
        const std::string trashed = number == 1 ? name : NumberedName(name, number);
        const std::string info = trashed + ".trashinfo";
        // The record's name is taken first: two trashings at once never get
        // the same one, and one in the trash is never replaced.
        const TFd out{
            ::openat(trash->Info.Get(), info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
        if (!out.Valid()) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        if (!WriteAll(out.Get(), record) || ::fsync(out.Get()) != 0) {
            ::unlinkat(trash->Info.Get(), info.c_str(), 0);
            return std::nullopt;
        }
        const int error = RenameInto(path, trash->Files.Get(), trashed);
        if (error == 0) {
            ::fsync(trash->Files.Get());
            return TTrashed{Joined(trash->Path, "info/" + info), Joined(trash->Path, "files/" + trashed)};
        }
        // A record with no file would show a file that is not there.
        ::unlinkat(trash->Info.Get(), info.c_str(), 0);
        if (error != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kmfm::platform
