// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// A new file in a folder: invisible under its name until placed, never
// replacing what has the name, gone when not placed; both ways of making it
// (unnamed, and the hidden temporary name used where the file system has no
// unnamed files).
#include "platform/NewFile.h"
#include "platform/Errors.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using kmfm::platform::TFolder;
using kmfm::platform::TNewFile;
using kmfm::test::FileBytes;
using kmfm::test::FolderEntries;
using kmfm::test::TTempDir;

namespace {

class NewFile : public ::testing::TestWithParam<TNewFile::TKind> {};

TEST_P(NewFile, IsNamedOnlyWhenPlacedAndNeverReplaces)
{
    TTempDir dir;
    dir.Write("taken.mis", "old");
    const TFolder folder{dir.Path().string()};
    {
        TNewFile file{folder, GetParam()};
        file.Write("new bytes", 9);
        file.Flush();
        // Hidden names start with a dot; nothing has the wanted name yet.
        for (const std::string& name : FolderEntries(dir.Path()))
            EXPECT_TRUE(name == "taken.mis" || name[0] == '.') << name;
        EXPECT_EQ(FileBytes(file.ReadPath()), "new bytes");
        EXPECT_FALSE(file.Place("taken.mis"));
        EXPECT_EQ(FileBytes(dir.Path() / "taken.mis"), "old");
        EXPECT_FALSE(file.SameAs("taken.mis"));
        EXPECT_TRUE(file.Place("fresh.mis"));
        EXPECT_TRUE(file.SameAs("fresh.mis"));
    }
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"fresh.mis", "taken.mis"}));
    EXPECT_EQ(FileBytes(dir.Path() / "fresh.mis"), "new bytes");
}

TEST_P(NewFile, NotPlacedLeavesNothing)
{
    TTempDir dir;
    const TFolder folder{dir.Path().string()};
    {
        TNewFile file{folder, GetParam()};
        file.Write("partial", 7);
    }
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewFile, ::testing::Values(TNewFile::TKind::Unnamed, TNewFile::TKind::Hidden),
                         [](const auto& kind) {
                             return std::string{kind.param == TNewFile::TKind::Unnamed ? "Unnamed" : "Hidden"};
                         });

TEST(NewFileFolder, NotWritableSaysWhy)
{
    TTempDir dir;
    try {
        kmfm::platform::CheckFolderWritable((dir.Path() / "missing").string());
        FAIL() << "no error";
    } catch (const kmfm::platform::EInOutError& e) {
        EXPECT_EQ(e.Reason(), "No such file or directory");
    }
    EXPECT_NO_THROW(kmfm::platform::CheckFolderWritable(dir.Path().string()));
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

// A hidden file left by an addition that was killed: made in a child that
// ends without its destructors, as a killed program does. Its path.
std::string LeftByAKilledAddition(const TFolder& folder)
{
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        auto* file = new TNewFile{folder, TNewFile::TKind::Hidden};
        file->Write("partial", 7);
        const std::string path = file->ReadPath();
        (void)!::write(pipeFds[1], path.data(), path.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char path[4096];
    const ssize_t got = ::read(pipeFds[0], path, sizeof path);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got > 0 ? std::string(path, static_cast<std::size_t>(got)) : std::string{};
}

void AgeByAnHour(const std::string& path)
{
    const timespec times[2]{{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Only the program's own temporary files that no live addition holds go:
// not one held by a live one however old, not one just left (it may not be
// locked yet), not a file of another name, a folder, or another user's.
TEST(StaleNewFiles, OnlyOursAndOnlyThoseNoLiveAdditionHolds)
{
    TTempDir dir;
    const TFolder folder{dir.Path().string()};
    const std::string stale = LeftByAKilledAddition(folder);
    const std::string fresh = LeftByAKilledAddition(folder);
    ASSERT_FALSE(stale.empty());
    TNewFile live{folder, TNewFile::TKind::Hidden};
    live.Write("live", 4);
    const std::string notOurs = dir.Write(".kmfm-new-notes", "notes");
    const std::string folderNamed = dir.Dir() + ".kmfm-new-00112233445566ff";
    std::filesystem::create_directory(folderNamed);
    std::vector<std::string> kept{fresh, live.ReadPath(), notOurs, folderNamed};
    if (kmfm::test::RunningAsRoot()) {
        const std::string others = LeftByAKilledAddition(folder);
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
        AgeByAnHour(others);
        kept.push_back(others);
    }
    for (const std::string& path : {stale, live.ReadPath(), notOurs, folderNamed})
        AgeByAnHour(path);

    EXPECT_EQ(kmfm::platform::RemoveStaleNewFiles(folder), 1);

    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

} // namespace
