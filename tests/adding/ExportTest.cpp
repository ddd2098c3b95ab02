// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Export, the counterpart of adding: an archive written by it and read back
// by the adding code gives the same files byte for byte; a failure or a
// cancel midway leaves no archive and no temporary file, and an existing
// file is never replaced unless the caller says so.
#include "adding/Export.h"
#include "tests/adding/AddFixture.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kmfm {
namespace {

namespace fs = std::filesystem;

class TCountingObserver : public TExportObserver {
public:
    bool CancelRequested() override { return ++asked > cancelAfter; }
    void Working(const std::string& current, double fraction) override
    {
        if (!current.empty())
            working.push_back(current);
        last = fraction;
    }
    int asked{0};
    int cancelAfter{1 << 30};
    std::vector<std::string> working;
    double last{-1};
};

class ExportTest : public testing::Test {
protected:
    test::TAddFixture fixture_;
    fs::path out_{fixture_.root.Path() / "out"};
    void SetUp() override { fs::create_directories(out_); }
    std::string Archive() const { return (out_ / "for a friend.zip").string(); }
};

TEST_F(ExportTest, AnExportAddedBackGivesTheSameFilesByteForByte)
{
    // A recording a few blocks long, names with blanks, "%" and UTF-8.
    std::string big = test::Mission("Long Recording");
    while (big.size() < 300 * 1024)
        big += big;
    const std::vector<std::string> files{
        fixture_.Source("Night Raid 100%.mis", test::Mission("Night Raid")),
        fixture_.Source("Caf\xc3\xa9 #2.mis", test::Mission("Cafe")),
        fixture_.Source("long.trk", big),
    };
    TCountingObserver observer;
    const TExportResult result = ExportMissions(files, Archive(), observer);
    EXPECT_EQ(result.Files, 3);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(observer.working, (std::vector<std::string>{"Night Raid 100%.mis", "Caf\xc3\xa9 #2.mis", "long.trk"}));
    EXPECT_EQ(observer.last, 1.0);
    EXPECT_EQ(test::FolderEntries(out_), std::vector<std::string>{"for a friend.zip"});

    const TAddResult added = fixture_.Add({Archive()});
    EXPECT_TRUE(added.Skipped.empty());
    test::TFiles expected;
    expected["Night Raid 100%.mis"] = {test::Mission("Night Raid")};
    expected["Caf\xc3\xa9 #2.mis"] = {test::Mission("Cafe")};
    expected["long.trk"] = {big};
    EXPECT_EQ(fixture_.Folder(), expected);
}

TEST_F(ExportTest, AFailureOrACancelMidwayLeavesNothing)
{
    const std::string a = fixture_.Source("a.mis", test::Mission("A"));
    const std::string gone = (fixture_.sources / "gone.mis").string();
    const std::string c = fixture_.Source("c.mis", test::Mission("C"));
    TCountingObserver observer;
    try {
        ExportMissions({a, gone, c}, Archive(), observer);
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& error) {
        EXPECT_EQ(error.FileName(), gone);
    }
    EXPECT_TRUE(test::FolderEntries(out_).empty());

    // A folder in the list is no mission file either.
    EXPECT_THROW(ExportMissions({a, fixture_.sources.string()}, Archive(), observer), platform::EInOutError);
    EXPECT_TRUE(test::FolderEntries(out_).empty());

    // Cancelled after the first file and in the middle of a big one.
    std::string big(200 * 1024, 'x');
    const std::string b = fixture_.Source("b.trk", big);
    for (const int after : {1, 3}) {
        TCountingObserver cancelling;
        cancelling.cancelAfter = after;
        EXPECT_TRUE(ExportMissions({a, b, c}, Archive(), cancelling).Cancelled) << after;
        EXPECT_TRUE(test::FolderEntries(out_).empty()) << after;
    }
}

TEST_F(ExportTest, AnExistingFileIsReplacedOnlyWhenTheCallerSaysSo)
{
    const std::string a = fixture_.Source("a.mis", test::Mission("A"));
    const std::string mine = fixture_.root.Write("out/for a friend.zip", "the player's own file");
    TCountingObserver observer;
    EXPECT_THROW(ExportMissions({a}, mine, observer), EExportTargetTaken);
    EXPECT_EQ(test::FileBytes(mine), "the player's own file");
    EXPECT_EQ(test::FolderEntries(out_), std::vector<std::string>{"for a friend.zip"});

    EXPECT_EQ(ExportMissions({a}, mine, observer, true).Files, 1);
    EXPECT_EQ(test::FolderEntries(out_), std::vector<std::string>{"for a friend.zip"});
    fixture_.Add({mine});
    EXPECT_EQ(fixture_.Folder(), (test::TFiles{{"a.mis", {test::Mission("A")}}}));
}

TEST_F(ExportTest, TwoFilesOfOneNameAreRefusedBeforeAnythingIsWritten)
{
    const std::string a = fixture_.Source("a.mis", test::Mission("A"));
    const std::string other = fixture_.Source("sub/a.mis", test::Mission("Other A"));
    TCountingObserver observer;
    try {
        ExportMissions({a, other}, Archive(), observer);
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& error) {
        EXPECT_EQ(error.FileName(), other);
    }
    EXPECT_TRUE(test::FolderEntries(out_).empty());
    EXPECT_EQ(observer.asked, 0);
}

} // namespace
} // namespace kmfm
