// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The profile functions: reading one value, and writing one value while every
// other byte of the file survives.
#include "platform/Profile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kmfm::platform {
namespace {

using test::FileBytes;
using test::FolderEntries;

constexpr const char* Default = "<default>";

struct TReadCase {
    const char* what;
    const char* content; // nullptr: no file
    const char* expected;
};

void PrintTo(const TReadCase& c, std::ostream* out)
{
    *out << c.what;
}

class ProfileRead : public testing::TestWithParam<TReadCase> {};

TEST_P(ProfileRead, FindsTheValueTheWayTheFileReads)
{
    const test::TTempDir dir;
    std::string file = dir.Dir() + "kmfm.ini";
    if (GetParam().content)
        file = dir.Write("kmfm.ini", GetParam().content);
    EXPECT_EQ(GetPrivateProfileString("General", "MissionPath", Default, file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(TReadCase{"NoFile", nullptr, Default}, TReadCase{"EmptyFile", "", Default},
                    TReadCase{"EmptySection", "[General]\n", Default},
                    TReadCase{"EmptyValueIsNotTheDefault", "[General]\nMissionPath=\n", ""},
                    TReadCase{"BlanksOnlyValue", "[General]\nMissionPath=  \t \n", ""},
                    TReadCase{"Plain", "[General]\nMissionPath=/home/p/missions/\n", "/home/p/missions/"},
                    TReadCase{"OtherLetterCase", "[gEnErAl]\nMISSIONPATH=/x/\n", "/x/"},
                    TReadCase{"BlanksAroundRemovedInnerKept", "[ General ]\r\n\t MissionPath \t=\t /a  b/ \t\r\n",
                              "/a  b/"},
                    TReadCase{"SemicolonAndEqualsInValue", "[General]\nMissionPath=/a;b=c/\n", "/a;b=c/"},
                    TReadCase{"LastLineWithoutLineEnding", "[General]\nMissionPath=/x/", "/x/"},
                    TReadCase{"KeyInAnotherSection", "[Other]\nMissionPath=/x/\n[General]\nA=1\n", Default},
                    TReadCase{"KeyBeforeAnySection", "MissionPath=/x/\n[General]\n", Default},
                    TReadCase{"CommentedOut", "[General]\n; MissionPath=/x/\n", Default},
                    TReadCase{"FirstOfDuplicatesWins", "[General]\nMissionPath=/1/\nMissionPath=/2/\n", "/1/"},
                    TReadCase{"SectionRepeatedLater", "[General]\nA=1\n[Other]\n[General]\nMissionPath=/2/\n", "/2/"},
                    TReadCase{"LineWithoutEquals", "[General]\nMissionPath\n", Default}),
    [](const auto& testInfo) { return std::string{testInfo.param.what}; });

// Linux paths reach 4,095 bytes; a value of any length comes back whole.
TEST(ProfileReadLimits, LongValuesComeBackWhole)
{
    const test::TTempDir dir;
    for (const std::size_t length : {1023u, 1024u, 4095u, 10000u}) {
        std::string value(length, 'x');
        for (std::size_t i{0}; i < value.size(); ++i)
            value[i] = static_cast<char>('a' + i % 26);
        const auto file = dir.Write("kmfm.ini", "[General]\nMissionPath=" + value + "\nNext=1\n");
        EXPECT_EQ(GetPrivateProfileString("General", "MissionPath", Default, file), value) << length;
    }
}

TEST(ProfileReadLimits, FolderInPlaceOfTheFileGivesTheDefault)
{
    const test::TTempDir dir;
    std::filesystem::create_directory(dir.Path() / "kmfm.ini");
    EXPECT_FALSE(FileExists(dir.Dir() + "kmfm.ini"));
    EXPECT_EQ(GetPrivateProfileString("General", "MissionPath", Default, dir.Dir() + "kmfm.ini"), Default);
}

struct TWriteCase {
    const char* what;
    const char* before; // nullptr: no file
    const char* after;
};

void PrintTo(const TWriteCase& c, std::ostream* out)
{
    *out << c.what;
}

class ProfileWrite : public testing::TestWithParam<TWriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust)
{
    const test::TTempDir dir;
    std::string file = dir.Dir() + "kmfm.ini";
    if (GetParam().before)
        file = dir.Write("kmfm.ini", GetParam().before);
    ASSERT_TRUE(WritePrivateProfileString("General", "MissionPath", "/new dir/", file));
    EXPECT_EQ(FileBytes(file), GetParam().after);
    EXPECT_EQ(GetPrivateProfileString("General", "MissionPath", Default, file), "/new dir/");
    // The temporary file is gone: only the settings file is left.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"kmfm.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        TWriteCase{"CreatesTheFile", nullptr, "[General]\nMissionPath=/new dir/\n"},
        TWriteCase{"EmptyFile", "", "[General]\nMissionPath=/new dir/\n"},
        TWriteCase{"CommentsBlankLinesAndCrLfKept",
                   "; kmfm settings\r\n\r\n[Other]\r\nX = 1\r\n\r\n[General]\r\n  MissionPath = /old/  \r\n"
                   "After=2\r\n\r\n; the end, no final line ending",
                   "; kmfm settings\r\n\r\n[Other]\r\nX = 1\r\n\r\n[General]\r\n  MissionPath = /new dir/\r\n"
                   "After=2\r\n\r\n; the end, no final line ending"},
        TWriteCase{"OtherLetterCaseKeepsTheNamesAsWritten", "[GENERAL]\nmissionpath=/old/\n",
                   "[GENERAL]\nmissionpath=/new dir/\n"},
        TWriteCase{"EmptyValueReplaced", "[General]\nMissionPath=\n", "[General]\nMissionPath=/new dir/\n"},
        TWriteCase{"FirstOfDuplicatesChanged", "[General]\nMissionPath=/1/\nMissionPath=/2/\n",
                   "[General]\nMissionPath=/new dir/\nMissionPath=/2/\n"},
        TWriteCase{"KeyAddedAfterTheSectionsLastKey", "[General]\r\nA=1\r\n; note\r\n\r\n[Next]\r\nB=2\r\n",
                   "[General]\r\nA=1\r\nMissionPath=/new dir/\r\n; note\r\n\r\n[Next]\r\nB=2\r\n"},
        TWriteCase{"KeyAddedToTheFirstOfTwoSameSections", "[General]\nA=1\n[Other]\nB=2\n[general]\nC=3\n",
                   "[General]\nA=1\nMissionPath=/new dir/\n[Other]\nB=2\n[general]\nC=3\n"},
        TWriteCase{"KeyAddedToAnEmptySection", "[General]\r\n\r\n[Next]\r\n",
                   "[General]\r\nMissionPath=/new dir/\r\n\r\n[Next]\r\n"},
        TWriteCase{"KeyAddedAfterALastLineWithoutLineEnding", "[General]\nA=1",
                   "[General]\nA=1\nMissionPath=/new dir/"},
        TWriteCase{"KeyInAnotherSectionIsLeftAlone", "[Other]\nMissionPath=/x/\n",
                   "[Other]\nMissionPath=/x/\n\n[General]\nMissionPath=/new dir/\n"},
        TWriteCase{"SectionAddedAtTheEndInTheFilesLineEnding", "[Other]\r\nX=1",
                   "[Other]\r\nX=1\r\n\r\n[General]\r\nMissionPath=/new dir/\r\n"},
        TWriteCase{"NewLinesFollowTheDominantLineEnding", "[A]\r\nX=1\r\nY=2\nZ=3\r\n\r\n",
                   "[A]\r\nX=1\r\nY=2\nZ=3\r\n\r\n[General]\r\nMissionPath=/new dir/\r\n"}),
    [](const auto& testInfo) { return std::string{testInfo.param.what}; });

TEST(ProfileWriteFile, KeepsTheFilesPermissions)
{
    const test::TTempDir dir;
    const auto file = dir.Write("kmfm.ini", "[General]\nMissionPath=/old/\n");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("General", "MissionPath", "/new/", file));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ProfileWriteFile, NewFileGetsTheUsualPermissions)
{
    const test::TTempDir dir;
    const mode_t mask = ::umask(022);
    const auto file = dir.Dir() + "kmfm.ini";
    const bool written = WritePrivateProfileString("General", "MissionPath", "/new/", file);
    ::umask(mask);
    ASSERT_TRUE(written);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST(ProfileWriteFile, ALinkedSettingsFileStaysALink)
{
    const test::TTempDir dir;
    const auto real = dir.Write("elsewhere/real.ini", "[General]\nMissionPath=/old/\n");
    const auto link = dir.Path() / "kmfm.ini";
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(WritePrivateProfileString("General", "MissionPath", "/new/", link.string()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(FileBytes(real), "[General]\nMissionPath=/new/\n");
    EXPECT_EQ(FolderEntries(dir.Path() / "elsewhere"), std::vector<std::string>{"real.ini"});
}

// Every way a write can fail returns false and leaves the old file whole.
class ProfileWriteFailure : public testing::Test {
protected:
    const std::string old_{"; keep me\r\n[General]\r\nMissionPath=/old/\r\n"};
    test::TTempDir dir_;
    std::string file_{dir_.Write("kmfm.ini", old_)};

    void ExpectOldFileWhole()
    {
        EXPECT_EQ(FileBytes(file_), old_);
        EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"kmfm.ini"});
    }
};

// Permission bits count only for an ordinary user: root, the test's own user
// here, would pass them by.
TEST_F(ProfileWriteFailure, NewFileInAReadOnlyFolder)
{
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
    const std::string fresh = dir_.Dir() + "new.ini";
    const auto written =
        test::AsOrdinaryUser([&] { return WritePrivateProfileString("General", "MissionPath", "/new/", fresh); });
    ::chmod(dir_.Path().c_str(), 0755);
    if (!written)
        GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_FALSE(*written);
    ExpectOldFileWhole();
}

// The folder would let a new file be renamed over it, but the file itself is
// read-only: its owner wants it kept, and a write must fail as writing into
// it would.
TEST_F(ProfileWriteFailure, ReadOnlyFileInAWritableFolder)
{
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    const auto written =
        test::AsOrdinaryUser([&] { return WritePrivateProfileString("General", "MissionPath", "/new/", file_); });
    ::chmod(dir_.Path().c_str(), 0755);
    if (!written)
        GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_FALSE(*written);
    ExpectOldFileWhole();
}

TEST_F(ProfileWriteFailure, DiskFullMidWrite)
{
    // A file-size limit makes the write fail part-way, for root too, just as a
    // full disk would.
    const std::string big(4096, 'b');
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small{saved};
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WritePrivateProfileString("General", "MissionPath", big, file_);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    ExpectOldFileWhole();
}

TEST_F(ProfileWriteFailure, LineBreakInTheValue)
{
    EXPECT_FALSE(WritePrivateProfileString("General", "MissionPath", "/a\n[Evil]\nX=1", file_));
    EXPECT_FALSE(WritePrivateProfileString("General", "MissionPath", "/a\r", file_));
    ExpectOldFileWhole();
}

TEST(ProfileWriteFolder, MissingFolderOrFolderInPlaceOfTheFile)
{
    const test::TTempDir dir;
    EXPECT_FALSE(WritePrivateProfileString("General", "MissionPath", "/new/", dir.Dir() + "gone/kmfm.ini"));
    std::filesystem::create_directory(dir.Path() / "kmfm.ini");
    EXPECT_FALSE(WritePrivateProfileString("General", "MissionPath", "/new/", dir.Dir() + "kmfm.ini"));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"kmfm.ini"});
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "kmfm.ini"));
}

// A dangling link names the file to make; the link stays a link, whether
// it is absolute, relative or one link of a chain.
TEST(ProfileWriteFile, ADanglingLinkGetsItsTargetWritten)
{
    const test::TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "elsewhere");
    const struct {
        std::filesystem::path link;
        std::filesystem::path pointsTo;
        std::filesystem::path made;
    } cases[] = {
        {dir.Path() / "absolute.ini", dir.Path() / "elsewhere/a.ini", dir.Path() / "elsewhere/a.ini"},
        {dir.Path() / "relative.ini", "elsewhere/r.ini", dir.Path() / "elsewhere/r.ini"},
        {dir.Path() / "chain.ini", "absolute2.ini", dir.Path() / "elsewhere/c.ini"},
    };
    std::filesystem::create_symlink(dir.Path() / "elsewhere/c.ini", dir.Path() / "absolute2.ini");
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.pointsTo, c.link);
        ASSERT_TRUE(WritePrivateProfileString("General", "MissionPath", "/new/", c.link.string())) << c.link;
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.link;
        EXPECT_EQ(FileBytes(c.made), "[General]\nMissionPath=/new/\n") << c.link;
    }
    EXPECT_EQ(FolderEntries(dir.Path() / "elsewhere"), (std::vector<std::string>{"a.ini", "c.ini", "r.ini"}));
    // A loop of links names no file at all.
    std::filesystem::create_symlink("loop-b.ini", dir.Path() / "loop-a.ini");
    std::filesystem::create_symlink("loop-a.ini", dir.Path() / "loop-b.ini");
    EXPECT_FALSE(WritePrivateProfileString("General", "MissionPath", "/new/", dir.Dir() + "loop-a.ini"));
}

// A shared setup: the file may be written, its folder takes no new file. The
// file is written where it is (the same file, nothing beside it), longer or
// shorter than before; a write that fails there leaves the old text whole.
TEST(ProfileWriteInPlace, AWritableFileInAReadOnlyFolder)
{
    const test::TTempDir dir;
    const std::string old = "; keep me\r\n[General]\r\nMissionPath=/a fairly long old path/\r\n";
    const std::string file = dir.Write("kmfm.ini", old);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    const std::string longer(300, 'x');
    const auto written = test::AsOrdinaryUser([&] {
        const bool grown = WritePrivateProfileString("General", "MissionPath", "/" + longer + "/", file);
        const bool grownText = FileBytes(file) == "; keep me\r\n[General]\r\nMissionPath=/" + longer + "/\r\n";
        const bool shrunk = WritePrivateProfileString("General", "MissionPath", "/s/", file);
        const bool shrunkText = FileBytes(file) == "; keep me\r\n[General]\r\nMissionPath=/s/\r\n";
        // No room for a longer text: refused before a byte changes.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool full = WritePrivateProfileString("General", "MissionPath", "/" + longer + "/", file);
        const bool fullText = FileBytes(file) == "; keep me\r\n[General]\r\nMissionPath=/s/\r\n";
        return grown && grownText && shrunk && shrunkText && !full && fullText;
    });
    ::chmod(dir.Path().c_str(), 0755);
    if (!written)
        GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_TRUE(*written);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"kmfm.ini"});
}

// What a write left behind when it was killed before its rename goes at the
// next write; a temporary file still young may be another copy's write in
// progress, and names that are not the writer's own stay.
TEST(ProfileWriteFile, LeftoverTemporaryFilesAreRemoved)
{
    const test::TTempDir dir;
    const auto file = dir.Write("kmfm.ini", "[General]\nMissionPath=/old/\n");
    const auto aged = [&](const std::string& name) {
        const auto path = dir.Write(name, "half a write");
        const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    aged(".kmfm.ini.Ab12Cd");
    aged(".kmfm.ini.zzzzzz");
    aged(".kmfm.ini.bak");
    aged(".kmfm.ini-Ab12Cd");
    aged(".other.ini.Ab12Cd");
    aged("kmfm.ini.Ab12Cd");
    dir.Write(".kmfm.ini.Young1", "being written");
    ASSERT_TRUE(WritePrivateProfileString("General", "MissionPath", "/new/", file));
    EXPECT_EQ(FolderEntries(dir.Path()),
              (std::vector<std::string>{".kmfm.ini-Ab12Cd", ".kmfm.ini.Young1", ".kmfm.ini.bak", ".other.ini.Ab12Cd",
                                        "kmfm.ini", "kmfm.ini.Ab12Cd"}));
}

// The flushes that make a write survive a power cut: the new file's, while
// it has no name yet and the old text is still in place, and then the
// folder's, once the rename has put the new text there.
struct TSyncSeen {
    bool directory{};
    nlink_t links{};
    std::string textThen;
};
std::vector<TSyncSeen> syncs;
std::string watchedFile;

int RecordingSync(int fd)
{
    struct stat info {};
    ::fstat(fd, &info);
    syncs.push_back({S_ISDIR(info.st_mode), info.st_nlink, FileBytes(watchedFile)});
    return ::fsync(fd);
}

TEST(ProfileWriteFile, TheNewFileIsFlushedBeforeTheRenameAndTheFolderAfter)
{
    const test::TTempDir dir;
    watchedFile = dir.Write("kmfm.ini", "[General]\nMissionPath=/old/\n");
    syncs.clear();
    const bool written = WritePrivateProfileString("General", "MissionPath", "/new/", watchedFile, &RecordingSync);
    ASSERT_TRUE(written);
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_FALSE(syncs[0].directory);
    EXPECT_EQ(syncs[0].links, 0u) << "the temporary file has a name while it is written";
    EXPECT_EQ(syncs[0].textThen, "[General]\nMissionPath=/old/\n");
    EXPECT_TRUE(syncs[1].directory);
    EXPECT_EQ(syncs[1].textThen, "[General]\nMissionPath=/new/\n");
}

// A kill while the new text is being written leaves the old file and nothing
// else: the temporary file has no name yet.
TEST(ProfileWriteFile, AKillDuringTheWriteLeavesNothingBehind)
{
    const test::TTempDir dir;
    const auto file = dir.Write("kmfm.ini", "[General]\nMissionPath=/old/\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WritePrivateProfileString("General", "MissionPath", "/new/", file, [](int) -> int { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(FileBytes(file), "[General]\nMissionPath=/old/\n");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"kmfm.ini"});
}

} // namespace
} // namespace kmfm::platform
