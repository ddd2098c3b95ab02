// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm_slow_share SOURCE MOUNTPOINT [FUSE OPTIONS]: SOURCE seen through FUSE
// with 1 ms added to every request, as a network share answers. Read-only;
// enough for listing folders and reading files. Requests are served by
// several threads, as a share serves several at once.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string source;
constexpr useconds_t DelayUs = 1000;

std::string Real(const char* path)
{
    return source + path;
}

int Getattr(const char* path, struct stat* st, struct fuse_file_info*)
{
    usleep(DelayUs);
    return lstat(Real(path).c_str(), st) == 0 ? 0 : -errno;
}

int Readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, struct fuse_file_info*, enum fuse_readdir_flags)
{
    usleep(DelayUs);
    DIR* dir = opendir(Real(path).c_str());
    if (!dir)
        return -errno;
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buf, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    closedir(dir);
    return 0;
}

int Open(const char* path, struct fuse_file_info* fi)
{
    usleep(DelayUs);
    const int fd = open(Real(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char*, char* buf, size_t size, off_t offset, struct fuse_file_info* fi)
{
    usleep(DelayUs);
    const ssize_t got = pread(static_cast<int>(fi->fh), buf, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int Release(const char*, struct fuse_file_info* fi)
{
    close(static_cast<int>(fi->fh));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("usage: kmfm_slow_share SOURCE MOUNTPOINT [FUSE OPTIONS]\n", stderr);
        return 2;
    }
    char* real = realpath(argv[1], nullptr);
    if (!real) {
        std::perror(argv[1]);
        return 1;
    }
    source = real;
    std::free(real);
    struct fuse_operations ops {};
    ops.getattr = Getattr;
    ops.readdir = Readdir;
    ops.open = Open;
    ops.read = Read;
    ops.release = Release;
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    return fuse_main(static_cast<int>(args.size()), args.data(), &ops, nullptr);
}
