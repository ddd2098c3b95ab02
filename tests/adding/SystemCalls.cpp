// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The stand-ins themselves. They are found before the C library's because
// the program defines them; the C library's own are reached through
// dlsym(RTLD_NEXT). The fortified inline openat would clash with a definition.
#undef _FORTIFY_SOURCE
#include "tests/adding/SystemCalls.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm::test {
namespace {

struct TRecorder {
    std::mutex Mutex;
    bool Recording{false};
    TSystemBehaviour Behaviour;
    std::vector<TSystemCall> Calls;
};

TRecorder& Recorder()
{
    static TRecorder recorder;
    return recorder;
}

template <typename TFunction>
TFunction Real(const char* name)
{
    return reinterpret_cast<TFunction>(::dlsym(RTLD_NEXT, name));
}

bool Recording(TSystemBehaviour& behaviour)
{
    TRecorder& r = Recorder();
    const std::lock_guard lock{r.Mutex};
    behaviour = r.Behaviour;
    return r.Recording;
}

void Record(const TSystemCall& call)
{
    TRecorder& r = Recorder();
    const std::lock_guard lock{r.Mutex};
    if (!r.Recording)
        return;
    r.Calls.push_back(call);
    if (r.Behaviour.KillAfterCalls != 0 && r.Calls.size() == r.Behaviour.KillAfterCalls)
        ::raise(SIGKILL);
}

std::string BaseName(const char* path)
{
    const char* slash = ::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int Flush(const char* name, int fd)
{
    TSystemBehaviour behaviour;
    if (!Recording(behaviour))
        return Real<int (*)(int)>(name)(fd);
    struct stat st {};
    ::fstat(fd, &st);
    const bool folder = S_ISDIR(st.st_mode);
    const int error = folder ? behaviour.FolderFlushError : behaviour.FileFlushError;
    const int result = error != 0 ? -1 : Real<int (*)(int)>(name)(fd);
    const int saved = error != 0 ? error : errno;
    Record({folder ? TSystemCall::TKind::FlushFolder : TSystemCall::TKind::FlushFile,
            st.st_dev,
            st.st_ino,
            result != 0,
            {}});
    errno = saved;
    return result;
}

void RecordName(int result, const struct stat& st, const char* newPath)
{
    if (result == 0)
        Record({TSystemCall::TKind::Name, st.st_dev, st.st_ino, false, BaseName(newPath)});
}

} // namespace

void StartRecording(const TSystemBehaviour& behaviour)
{
    TRecorder& r = Recorder();
    const std::lock_guard lock{r.Mutex};
    r.Recording = true;
    r.Behaviour = behaviour;
    r.Calls.clear();
}

std::vector<TSystemCall> StopRecording()
{
    TRecorder& r = Recorder();
    const std::lock_guard lock{r.Mutex};
    r.Recording = false;
    return std::move(r.Calls);
}

} // namespace kmfm::test

using kmfm::test::TSystemBehaviour;

extern "C" {

int fsync(int fd)
{
    return kmfm::test::Flush("fsync", fd);
}

int fdatasync(int fd)
{
    return kmfm::test::Flush("fdatasync", fd);
}

int syncfs(int fd)
{
    TSystemBehaviour behaviour;
    if (!kmfm::test::Recording(behaviour))
        return kmfm::test::Real<int (*)(int)>("syncfs")(fd);
    // A file whose write fails fails the flush of its whole file system too.
    const int error = behaviour.FileSystemFlushError != 0 ? behaviour.FileSystemFlushError : behaviour.FileFlushError;
    const int result = error != 0 ? -1 : kmfm::test::Real<int (*)(int)>("syncfs")(fd);
    const int saved = error != 0 ? error : errno;
    struct stat st {};
    ::fstat(fd, &st);
    kmfm::test::Record({kmfm::test::TSystemCall::TKind::FlushAll, st.st_dev, 0, result != 0, {}});
    errno = saved;
    return result;
}

int openat(int dirfd, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    TSystemBehaviour behaviour;
    if ((flags & O_TMPFILE) == O_TMPFILE && kmfm::test::Recording(behaviour) && behaviour.RefuseUnnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return kmfm::test::Real<int (*)(int, const char*, int, ...)>("openat")(dirfd, path, flags, mode);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags)
{
    struct stat st {};
    if ((flags & AT_EMPTY_PATH) != 0 && *oldpath == '\0')
        ::fstat(olddirfd, &st);
    else
        ::fstatat(olddirfd, oldpath, &st, (flags & AT_SYMLINK_FOLLOW) != 0 ? 0 : AT_SYMLINK_NOFOLLOW);
    const int result = kmfm::test::Real<int (*)(int, const char*, int, const char*, int)>(
        "linkat")(olddirfd, oldpath, newdirfd, newpath, flags);
    const int saved = errno;
    kmfm::test::RecordName(result, st, newpath);
    errno = saved;
    return result;
}

int link(const char* oldpath, const char* newpath)
{
    struct stat st {};
    ::lstat(oldpath, &st);
    const int result = kmfm::test::Real<int (*)(const char*, const char*)>("link")(oldpath, newpath);
    const int saved = errno;
    kmfm::test::RecordName(result, st, newpath);
    errno = saved;
    return result;
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags)
{
    TSystemBehaviour behaviour;
    if ((flags & RENAME_NOREPLACE) != 0 && kmfm::test::Recording(behaviour) && behaviour.RefuseNoReplace) {
        errno = EINVAL;
        return -1;
    }
    struct stat st {};
    ::fstatat(olddirfd, oldpath, &st, AT_SYMLINK_NOFOLLOW);
    const int result = kmfm::test::Real<int (*)(int, const char*, int, const char*, unsigned int)>(
        "renameat2")(olddirfd, oldpath, newdirfd, newpath, flags);
    const int saved = errno;
    kmfm::test::RecordName(result, st, newpath);
    errno = saved;
    return result;
}

} // extern "C"
