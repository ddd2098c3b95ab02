// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The folders the directory dialog walks: which entries count as sub-folders,
// the order they come in, and the errors that name a folder.
#include "platform/Folders.h"
#include "platform/DirList.h"
#include "platform/Errors.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(ListSubFoldersTest, VisibleFoldersAndLinksToThemInTheFileListingsOrder)
{
    const test::TTempDir temp;
    for (const char* name : {"b", "B_", "a", "A", ".hidden", "Zulu"})
        fs::create_directory(temp.Path() / name);
    std::ofstream{temp.Path() / "file.mis"} << "not a folder";
    fs::create_directory_symlink(temp.Path() / "a", temp.Path() / "link");
    fs::create_symlink(temp.Path() / "file.mis", temp.Path() / "filelink");

    // Letters compared upper-cased, then byte by byte: "A" before "a", and a
    // name before the longer ones it starts.
    const Names expected{"A", "a", "b", "B_", "link", "Zulu"};
    EXPECT_EQ(ListSubFolders(temp.Path().string()), expected);

    // Files named like these folders come in the same order.
    const test::TTempDir files;
    for (const std::string& name : expected)
        std::ofstream{files.Path() / name} << "x";
    EXPECT_EQ(ListMatchingFiles(files.Dir() + "*"), expected);
}

TEST(ListSubFoldersTest, AMissingFolderOrAFileRaisesPathNotFoundNamingIt)
{
    const test::TTempDir temp;
    std::ofstream{temp.Path() / "file"} << "x";
    for (const std::string& folder : {temp.Dir() + "gone", temp.Dir() + "file"}) {
        try {
            ListSubFolders(folder);
            ADD_FAILURE() << folder;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), 3) << folder;
            EXPECT_EQ(e.FileName(), folder);
        }
        EXPECT_THROW(ChangeWorkingDirectory(folder), EInOutError) << folder;
    }
}

TEST(ChangeWorkingDirectoryTest, MovesTheWorkingDirectory)
{
    const test::TTempDir temp;
    const fs::path saved = fs::current_path();
    ChangeWorkingDirectory(temp.Path().string());
    EXPECT_EQ(WorkingDirectory(), fs::canonical(temp.Path()).string());
    fs::current_path(saved);
}

// A folder the player may not enter or list is "File access denied", not
// "Path not found": it is there, and the message must not send the player
// looking for it. Only an ordinary user meets permission bits.
TEST(ListSubFoldersTest, AFolderThatMayNotBeEnteredIsAccessDenied)
{
    const test::TTempDir temp;
    std::filesystem::create_directories(temp.Path() / "closed/inner");
    std::filesystem::create_directories(temp.Path() / "unlisted/inner");
    std::filesystem::permissions(temp.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    std::filesystem::permissions(temp.Path() / "closed", std::filesystem::perms::none);
    std::filesystem::permissions(temp.Path() / "unlisted",
                                 std::filesystem::perms::owner_exec | std::filesystem::perms::others_exec);
    const std::string closed = temp.Dir() + "closed";
    const std::string unlisted = temp.Dir() + "unlisted";
    const auto codes = [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const EInOutError& e) {
            return e.ErrorCode();
        }
        return 0;
    };
    const auto right = test::AsOrdinaryUser([&] {
        return codes([&] { ChangeWorkingDirectory(closed); }) == EInOutError::AccessDenied &&
               codes([&] { ListSubFolders(closed); }) == EInOutError::AccessDenied &&
               codes([&] { ListSubFolders(unlisted); }) == EInOutError::AccessDenied &&
               codes([&] { ListSubFolders(closed + "/inner"); }) == EInOutError::AccessDenied;
    });
    std::filesystem::permissions(temp.Path() / "closed", std::filesystem::perms::owner_all);
    if (!right)
        GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_TRUE(*right);
}

// A listing that fails part-way (a share whose server went away) raises
// instead of passing the folders read so far off as the whole folder.
TEST(ListSubFoldersTest, AListingCutShortByAnErrorRaises)
{
#ifndef KMFM_FAILING_SHARE
    GTEST_SKIP() << "built without FUSE";
#else
    const test::TTempDir temp;
    const std::string mount = temp.Dir() + "share";
    std::filesystem::create_directory(mount);
    struct stat before {};
    ASSERT_EQ(::stat(mount.c_str(), &before), 0);
    const pid_t server = ::fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        ::execl(KMFM_FAILING_SHARE, KMFM_FAILING_SHARE, "-f", "-s", mount.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool mounted = false;
    for (int i = 0; i < 100 && !mounted; ++i) {
        struct stat now {};
        mounted = ::stat(mount.c_str(), &now) == 0 && now.st_dev != before.st_dev;
        if (!mounted)
            ::usleep(20000);
        int status = 0;
        if (!mounted && ::waitpid(server, &status, WNOHANG) == server)
            break; // no FUSE here
    }
    int code = 0;
    std::size_t listed = 0;
    if (mounted) {
        try {
            listed = ListSubFolders(mount).size();
        } catch (const EInOutError& e) {
            code = e.ErrorCode();
        }
        ::umount2(mount.c_str(), MNT_DETACH);
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    if (!mounted)
        GTEST_SKIP() << "FUSE cannot be mounted here";
    EXPECT_EQ(code, EInOutError::DiskReadError) << listed << " folders passed off as the whole listing";
#endif
}

} // namespace
} // namespace kmfm::platform
