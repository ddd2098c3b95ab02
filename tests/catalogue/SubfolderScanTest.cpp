// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The scan of a folder and the folders below it, on a tree of real folders:
// relative names in the listing's order, hidden folders, links to folders and
// to files, a link loop, a bind mount back to the top, unreadable folders.
#include "catalogue/Scan.h"
#include "mission/TMission.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;

std::string Mission(const std::string& title)
{
    tools::TFlight f;
    f.WingSize = 2;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}};
    return tools::TMissionWriter{}.Title(title).Briefing("Go.").Flight(f).Bytes();
}

using TRows = std::vector<std::pair<std::string, std::string>>; // file name, title

TRows RowsOf(const TScanOutcome& outcome)
{
    TRows rows;
    for (const TMisInfo& e : outcome.Entries)
        rows.emplace_back(e.FileName, e.MisName);
    return rows;
}

TRows FailuresOf(const TScanOutcome& outcome)
{
    TRows rows;
    for (const TScanFailure& f : outcome.Failures)
        rows.emplace_back(f.FileName, f.Message);
    return rows;
}

TScanOutcome ScanTree(const std::string& dir, bool subfolders, unsigned threads = 1)
{
    TMission reader;
    TScanOptions options;
    options.Threads = threads;
    options.Subfolders = subfolders;
    return Scan(dir, TFileKind::Mission, TFilterSettings{}, reader, options);
}

// Each mission's title is its relative path, so a row shows at once whether
// its name and its content belong together.
struct TTree {
    TTempDir temp;
    std::string dir = temp.Dir();

    void Add(const std::string& relative) const { temp.Write(relative, Mission(relative)); }

    TTree()
    {
        for (const char* m : {"B.mis", "A.mis", "A/x.mis", "A b/y.mis", "a0/z.mis", "Deep/1/2/3/d.mis", ".hidden/h.mis",
                              "A/.secret/s.mis", "Zulu/notes.txt", ".old.mis/o.mis", "Pack.mis/p.mis"})
            Add(m);
        temp.Write("A/short.mis", Mission("cut").substr(0, 40));
        fs::create_directory_symlink("A", temp.Path() / "Link to A");
        fs::create_directory_symlink("..", temp.Path() / "A" / "Up");
        fs::create_symlink("A/x.mis", temp.Path() / "Linked.mis");
        fs::create_symlink("nowhere.mis", temp.Path() / "Dangling.mis");
        fs::create_directory(temp.Path() / "Empty");
    }
};

// "/" (0x2F) sorts after " " and "." and before digits and letters, letters
// compared upper-cased: "A b/" < "A.mis" < "A/" < "a0/" < "B.mis". A folder
// named like a mission is a folder: walked, unless hidden.
const TRows TreeRows{{"A b/y.mis", "A b/y.mis"}, {"A.mis", "A.mis"},
                     {"A/x.mis", "A/x.mis"},     {"a0/z.mis", "a0/z.mis"},
                     {"B.mis", "B.mis"},         {"Deep/1/2/3/d.mis", "Deep/1/2/3/d.mis"},
                     {"Linked.mis", "A/x.mis"},  {"Pack.mis/p.mis", "Pack.mis/p.mis"}};

TEST(SubfolderScan, ListsTheWholeTreeByRelativePathInListingOrder)
{
    const TTree tree;
    for (const unsigned threads : {1U, 4U}) {
        const TScanOutcome outcome = ScanTree(tree.dir, true, threads);
        EXPECT_EQ(RowsOf(outcome), TreeRows) << threads << " threads";
        EXPECT_EQ(FailuresOf(outcome), (TRows{{"A/short.mis", "Read beyond end of file"}})) << threads << " threads";
        EXPECT_FALSE(outcome.Cancelled);
    }
}

TEST(SubfolderScan, OffListsTheTopFolderOnlyAsBefore)
{
    const TTree tree;
    const TScanOutcome outcome = ScanTree(tree.dir, false);
    EXPECT_EQ(RowsOf(outcome), (TRows{{"A.mis", "A.mis"}, {"B.mis", "B.mis"}, {"Linked.mis", "A/x.mis"}}));
    EXPECT_TRUE(outcome.Failures.empty());
}

// Permission bits do not stop root: the scan runs as an ordinary user.
TEST(SubfolderScan, UnreadableFoldersAreFailuresAndTheRestIsListed)
{
    const TTree tree;
    tree.Add("Locked/l.mis");
    tree.Add("A/Shut/s.mis");
    const fs::path top = tree.temp.Path();
    if (RunningAsRoot() && std::system(("chown -R 65534:65534 '" + top.string() + "'").c_str()) != 0)
        GTEST_SKIP() << "cannot hand the tree to an ordinary user";
    fs::permissions(top / "Locked", fs::perms::none);
    fs::permissions(top / "A" / "Shut", fs::perms::owner_exec); // can be entered, not listed
    TRows rows;
    TRows failures;
    const std::optional<bool> ran = AsOrdinaryUser([&] {
        const TScanOutcome outcome = ScanTree(tree.dir, true, 2);
        return RowsOf(outcome) == TreeRows && FailuresOf(outcome) == TRows{{"A/short.mis", "Read beyond end of file"},
                                                                           {"A/Shut/", "Permission denied"},
                                                                           {"Locked/", "Permission denied"}};
    });
    fs::permissions(top / "Locked", fs::perms::owner_all);
    fs::permissions(top / "A" / "Shut", fs::perms::owner_all);
    if (!ran)
        GTEST_SKIP() << "cannot become an ordinary user";
    EXPECT_TRUE(*ran) << "the unreadable folders were not reported in order, or hid other missions";
}

// A bind mount shows a folder twice with one device and inode; mounted
// inside the tree on the tree's own top it would be an endless walk. Done in
// a mount namespace of a child, so nothing outside the test sees the mount.
TEST(SubfolderScan, ABindMountBackToTheTopIsListedOnce)
{
    const TTree tree;
    fs::create_directory(tree.temp.Path() / "Deep" / "Again");
    fs::create_directory(tree.temp.Path() / "Copy of A");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(tree.dir.c_str(), (tree.dir + "Deep/Again").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount((tree.dir + "A").c_str(), (tree.dir + "Copy of A").c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(2);
        // "A/" comes before "Copy of A/" in listing order, so A lists x.mis.
        ::_exit(RowsOf(ScanTree(tree.dir, true)) == TreeRows ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no bind mounts here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a folder seen twice was listed twice";
}

TEST(SubfolderScan, AMissingFolderGivesNothingAndNoFailure)
{
    const TTempDir temp;
    const TScanOutcome outcome = ScanTree(temp.Dir() + "gone/", true);
    EXPECT_TRUE(outcome.Entries.empty());
    EXPECT_TRUE(outcome.Failures.empty());
}

} // namespace
} // namespace kmfm::test
