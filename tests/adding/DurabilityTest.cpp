// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// What a power cut may leave of an addition: a file gets its name only once
// its bytes are on the disk, the folder is flushed after the last name, and
// a flush that fails is never taken for one that worked. The file system
// calls are watched and bent (SystemCalls.h): flushes that fail, no unnamed
// files and no RENAME_NOREPLACE, as on NFS.
#include "adding/AddMissions.h"
#include "tests/adding/AddFixture.h"
#include "tests/adding/SystemCalls.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using kmfm::TAddResult;
using kmfm::TClashAnswer;
using kmfm::test::Mission;
using kmfm::test::TAddFixture;
using kmfm::test::TSystemBehaviour;
using kmfm::test::TSystemCall;
using Kind = kmfm::test::TSystemCall::TKind;
using ::testing::IsEmpty;

namespace {

struct TInode {
    dev_t Device;
    ino_t Inode;
};

TInode InodeOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_dev, st.st_ino};
}

// Files whose names start with a dot: temporary files left behind.
std::vector<std::string> Hidden(const fs::path& folder)
{
    std::vector<std::string> hidden;
    for (const std::string& name : kmfm::test::FolderEntries(folder))
        if (name[0] == '.')
            hidden.push_back(name);
    return hidden;
}

// Each name given came after a flush that worked, of that file or of its
// whole file system; the mission folder was flushed after the last name.
void ExpectFlushedBeforeNamedAndFolderAfter(const std::vector<TSystemCall>& calls, const TInode& folder)
{
    std::size_t named = 0;
    std::size_t lastName = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const TSystemCall& name = calls[i];
        if (name.Kind != Kind::Name)
            continue;
        ++named;
        lastName = i;
        const bool flushed =
            std::any_of(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(i), [&](const TSystemCall& c) {
                return !c.Failed && c.Device == name.Device &&
                       ((c.Kind == Kind::FlushFile && c.Inode == name.Inode) || c.Kind == Kind::FlushAll);
            });
        EXPECT_TRUE(flushed) << name.NewName << " was named before its bytes were flushed";
    }
    ASSERT_GT(named, 0u);
    const bool folderFlushed =
        std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(lastName), calls.end(), [&](const TSystemCall& c) {
            return !c.Failed && c.Device == folder.Device &&
                   ((c.Kind == Kind::FlushFolder && c.Inode == folder.Inode) || c.Kind == Kind::FlushAll);
        });
    EXPECT_TRUE(folderFlushed) << "the mission folder was not flushed after the last name";
}

struct TFileSystem {
    const char* Name;
    TSystemBehaviour Behaviour;
};

void PrintTo(const TFileSystem& fileSystem, std::ostream* os)
{
    *os << fileSystem.Name;
}

class Durability : public ::testing::TestWithParam<TFileSystem> {
protected:
    void TearDown() override { kmfm::test::StopRecording(); }
};

// More files than are flushed at one time, and a clash answered Keep Both:
// every file named after its flush, the folder flushed after, the file that
// was there untouched and no temporary file left.
TEST_P(Durability, EveryNameComesAfterItsFlushAndTheFolderIsFlushedLast)
{
    TAddFixture f;
    const std::string old = Mission("Old");
    f.root.Write("deep/er/Mission/m00.mis", old);
    f.observer.reply = {TClashAnswer::KeepBoth, false};
    std::vector<std::string> paths;
    std::map<std::string, std::string> sources;
    for (int i = 0; i < 600; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%02d.mis", i);
        sources[name] = Mission(name);
        paths.push_back(f.Source(name, sources[name]));
    }
    const TInode folder = InodeOf(f.missions);

    kmfm::test::StartRecording(GetParam().Behaviour);
    const TAddResult result = f.Add(paths);
    const std::vector<TSystemCall> calls = kmfm::test::StopRecording();

    EXPECT_EQ(result.Added.size(), 600u);
    EXPECT_THAT(result.Skipped, IsEmpty());
    ExpectFlushedBeforeNamedAndFolderAfter(calls, folder);
    const kmfm::test::TFiles files = f.Folder();
    EXPECT_EQ(files.at("m00.mis"), kmfm::test::TBytes{old});
    EXPECT_EQ(files.at("m00 (2).mis"), kmfm::test::TBytes{sources["m00.mis"]});
    EXPECT_EQ(files.at("m599.mis"), kmfm::test::TBytes{sources["m599.mis"]});
    EXPECT_THAT(Hidden(f.missions), IsEmpty());
}

// A flush of a file that fails leaves it unnamed, with the system's reason;
// a full disk at the flush (as a network file system may say only then)
// is told once; a flush of the folder that fails is told too.
TEST_P(Durability, AFailedFlushIsNeverTakenForOneThatWorked)
{
    struct TCase {
        const char* Name;
        int FileError;
        int FolderError;
        const char* Stopped;    // a failure that every later file would meet
        int FileSystemError{0}; // the flush of the whole file system alone
    };
    for (const TCase& c : {TCase{"file, EIO", EIO, 0, ""}, TCase{"file, ENOSPC", ENOSPC, 0, "The disk is full"},
                           TCase{"file, EDQUOT", EDQUOT, 0, "Your quota on the disk is used up"},
                           TCase{"folder", 0, EIO, ""}, TCase{"file system, EIO", 0, 0, "", EIO}}) {
        SCOPED_TRACE(c.Name);
        TAddFixture f;
        const std::vector<std::string> paths{f.Source("a.mis", Mission("A")), f.Source("b.trk", Mission("B"))};
        TSystemBehaviour behaviour = GetParam().Behaviour;
        behaviour.FileFlushError = c.FileError;
        behaviour.FolderFlushError = c.FolderError;
        behaviour.FileSystemFlushError = c.FileSystemError;

        kmfm::test::StartRecording(behaviour);
        const TAddResult result = f.Add(paths);
        const std::vector<TSystemCall> calls = kmfm::test::StopRecording();

        EXPECT_THAT(Hidden(f.missions), IsEmpty());
        if (c.FileError == EIO) {
            EXPECT_THAT(result.Added, IsEmpty());
            EXPECT_THAT(f.Folder(), IsEmpty());
            ASSERT_EQ(result.Skipped.size(), 2u);
            EXPECT_EQ(result.Skipped[0].Reason, "Input/output error");
        } else if (c.FileError != 0) {
            EXPECT_THAT(result.Added, IsEmpty());
            EXPECT_THAT(f.Folder(), IsEmpty());
            EXPECT_THAT(result.Skipped, IsEmpty());
            EXPECT_EQ(result.Stopped, c.Stopped);
            EXPECT_EQ(result.NotAdded, 2);
        } else if (c.FolderError != 0) {
            EXPECT_EQ(result.Added.size(), 2u);
            EXPECT_EQ(result.NotFlushed, "Input/output error");
        } else {
            // Another file's failure, perhaps: each file is flushed on its
            // own, and those that are on the disk get their names.
            EXPECT_EQ(result.Added.size(), 2u);
            EXPECT_THAT(result.Skipped, IsEmpty());
            EXPECT_EQ(result.NotFlushed, "");
            ExpectFlushedBeforeNamedAndFolderAfter(calls, InodeOf(f.missions));
        }
    }
}

// Where no unnamed file can be made, an addition killed in the middle leaves
// its hidden temporary files; the next addition to the folder removes them
// (once they are a few seconds old) and leaves those of a live one.
TEST(KilledAddition, ItsTemporaryFilesGoAtTheNextAddition)
{
    TAddFixture f;
    const std::vector<std::string> paths{f.Source("a.mis", Mission("A")), f.Source("b.mis", Mission("B"))};
    const pid_t child = ::fork();
    if (child == 0) {
        kmfm::test::StartRecording({0, 0, true, false});
        // Killed while b.mis is written, with a.mis waiting for its name.
        f.observer.cancelWhen = [](const std::vector<std::string>& working) {
            if (!working.empty() && working.back() == "b.mis")
                ::raise(SIGKILL);
            return false;
        };
        f.Add(paths);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed in the middle";
    const std::vector<std::string> left = Hidden(f.missions);
    ASSERT_FALSE(left.empty());
    for (const std::string& name : left) {
        const timespec old[2]{{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (f.missions / name).c_str(), old, 0), 0);
    }
    kmfm::test::StartRecording({0, 0, true, false});
    const TAddResult result = f.Add({f.Source("c.mis", Mission("C"))});
    kmfm::test::StopRecording();

    EXPECT_EQ(result.Added.size(), 1u);
    EXPECT_THAT(Hidden(f.missions), IsEmpty());
}

// Killed right after each flush and each name an addition makes, in turn:
// whatever then has a mission's name holds that whole mission, and the
// files not named yet are not there under any name but a temporary one.
TEST_P(Durability, NoNamedFileIsEverIncompleteWhereverTheAdditionIsKilled)
{
    std::map<std::string, std::string> sources;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "k" + std::to_string(i) + ".mis";
        sources[name] = Mission(name + std::string(static_cast<std::size_t>(i) * 700, 'x'));
    }
    bool finished = false;
    std::size_t kills = 0;
    for (std::size_t after = 1; !finished && after < 100; ++after) {
        SCOPED_TRACE("killed after call " + std::to_string(after));
        TAddFixture f;
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : sources)
            paths.push_back(f.Source(name, bytes));
        const pid_t child = ::fork();
        if (child == 0) {
            TSystemBehaviour behaviour = GetParam().Behaviour;
            behaviour.KillAfterCalls = after;
            kmfm::test::StartRecording(behaviour);
            f.Add(paths);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        kills += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 1 : 0;
        ASSERT_TRUE(finished || kills == after) << "the child neither finished nor was killed";
        for (const auto& [name, bytes] : f.Folder()) {
            if (name[0] == '.')
                continue;
            ASSERT_TRUE(sources.count(name)) << name;
            EXPECT_EQ(bytes, kmfm::test::TBytes{sources[name]}) << name << " is named but incomplete";
        }
    }
    EXPECT_TRUE(finished);
    // Every name and flush of the twelve files was a place to be killed.
    EXPECT_GE(kills, sources.size());
}

INSTANTIATE_TEST_SUITE_P(FileSystems, Durability,
                         ::testing::Values(TFileSystem{"Local", {}}, TFileSystem{"NoUnnamedFiles", {0, 0, true, false}},
                                           TFileSystem{"NoUnnamedFilesNorNoReplace", {0, 0, true, true}}),
                         [](const auto& fileSystem) { return std::string{fileSystem.param.Name}; });

} // namespace
