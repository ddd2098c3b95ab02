// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm_failing_share MOUNTPOINT: a FUSE file system whose root holds 3,000
// empty folders and whose listing fails part-way with EIO, as a share does
// when its server goes away in the middle of a listing. The first reply
// gives the folders that fit; every later one is the error.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int Folders = 3000;

bool FolderNumber(const char* path, int& number)
{
    return std::sscanf(path, "/d%d", &number) == 1 && number >= 0 && number < Folders;
}

int Getattr(const char* path, struct stat* st, struct fuse_file_info*)
{
    std::memset(st, 0, sizeof *st);
    int number = 0;
    if (std::strcmp(path, "/") != 0 && !FolderNumber(path, number))
        return -ENOENT;
    st->st_mode = S_IFDIR | 0755;
    st->st_nlink = 2;
    return 0;
}

int Readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info*,
            enum fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        return offset == 0 ? 0 : -EIO;
    if (offset > 0)
        return -EIO;
    struct stat st {};
    st.st_mode = S_IFDIR;
    for (int i = 0; i < Folders; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "d%04d", i);
        if (fill(buf, name, &st, i + 1, static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    fuse_operations operations{};
    operations.getattr = Getattr;
    operations.readdir = Readdir;
    return fuse_main(argc, argv, &operations, nullptr);
}
