// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The catalogue scan against the independent reading of generated folders,
// and the scan's own rules: skips, failures, file kinds, the growing table.
#include "catalogue/Catalogue.h"
#include "catalogue/Filter.h"
#include "mission/TMission.h"
#include "tests/support/Reference.h"
#include "tests/support/TempDir.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using kmfm::MisTable;
using kmfm::ScanMisFiles;
using kmfm::TMission;
using kmfm::test::ReferenceCatalogue;
using kmfm::test::SimpleMission;
using kmfm::test::TTempDir;

namespace {

// Every test starts from the program's start-up state and leaves it so.
class CatalogueScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        kmfm::Filter = {};
        kmfm::FileType = kmfm::FileTypeMission;
    }
    void TearDown() override { SetUp(); }

    TMission mission_;
};

void ExpectAgrees(const kmfm::TScanResult& got, const kmfm::test::TRefCatalogue& want, const std::string& context)
{
    ASSERT_EQ(got.Count, static_cast<int>(want.Entries.size())) << context;
    for (std::size_t i = 0; i < want.Entries.size(); ++i) {
        const kmfm::TMisInfo& g = MisTable[i];
        const kmfm::test::TRefEntry& w = want.Entries[i];
        const std::string row = context + " row " + std::to_string(i) + " (" + w.FileName + ")";
        EXPECT_EQ(g.FileName, w.FileName) << row;
        EXPECT_EQ(g.StartTime, w.StartTime) << row;
        EXPECT_EQ(g.TimeOfDay, w.TimeOfDay) << row;
        EXPECT_EQ(g.Cloudy, w.Cloudy) << row;
        EXPECT_EQ(g.Side, w.Side) << row;
        EXPECT_EQ(g.MisClass, w.MisClass) << row;
        EXPECT_EQ(g.MisName, w.MisName) << row;
        EXPECT_EQ(g.MisType, w.MisType) << row;
        if (!w.FTimeNearHalf) {
            EXPECT_EQ(g.FTime, w.FTime) << row;
        }
        EXPECT_EQ(g.WingSize, w.WingSize) << row;
    }
    ASSERT_EQ(got.Failures.size(), want.Failures.size()) << context;
    for (std::size_t i = 0; i < want.Failures.size(); ++i) {
        EXPECT_EQ(got.Failures[i].FileName, want.Failures[i].FileName) << context << " failure " << i;
        EXPECT_EQ(got.Failures[i].Message, want.Failures[i].Reason) << context << " failure " << i;
    }
}

// Tests that change the program-wide state put it back, so the start-up
// values hold outside them.
TEST(CatalogueState, StartsAsMissionFilesWithRoomFor513Entries)
{
    EXPECT_EQ(kmfm::FileType, kmfm::TFileKind::Mission);
    EXPECT_GE(MisTable.size(), kmfm::InitialMisTableSize);
    EXPECT_EQ(kmfm::PatternOf(kmfm::FileTypeMission), "*.mis");
    EXPECT_EQ(kmfm::PatternOf(kmfm::FileTypeVideo), "*.trk");
}

TEST_F(CatalogueScan, GeneratedFoldersAgreeWithReference)
{
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        TTempDir tmp;
        kmfm::test::GenerateDirectory(tmp.Path(), seed, {.Files = 70});
        for (const bool video : {false, true}) {
            kmfm::FileType = video ? kmfm::FileTypeVideo : kmfm::FileTypeMission;
            const auto got = ScanMisFiles(tmp.Dir(), mission_);
            ExpectAgrees(got, ReferenceCatalogue(tmp.Path(), video),
                         "seed " + std::to_string(seed) + (video ? " video" : " mission"));
        }
    }
}

TEST_F(CatalogueScan, FailingFilesAreReportedAndTheRestListed)
{
    TTempDir tmp;
    const std::string good = SimpleMission("  \x01"
                                           "Dawn Raid  ",
                                           3);
    tmp.Write("a.mis", good);
    tmp.Write("b.mis", good.substr(0, 60)); // cut inside the texts
    tmp.Write("c.MIS", SimpleMission("Convoy", 12));
    fs::create_directory(tmp.Path() / "d.mis");          // a folder is not a mission file
    tmp.Write("e.mis", good.substr(0, good.size() - 1)); // terminator cut short
    tmp.Write("f.mis", good);
    tmp.Write("skip.txt", good);
    const bool canLock = geteuid() != 0;
    if (canLock) {
        tmp.Write("g.mis", good);
        fs::permissions(tmp.Path() / "g.mis", fs::perms::none);
    }

    const auto got = ScanMisFiles(tmp.Dir(), mission_);
    ASSERT_EQ(got.Count, 3);
    EXPECT_EQ(MisTable[0].FileName, "a.mis");
    EXPECT_EQ(MisTable[0].MisName, "Dawn Raid  ");
    EXPECT_EQ(MisTable[0].FTime, 3);
    EXPECT_EQ(MisTable[1].FileName, "c.MIS");
    EXPECT_EQ(MisTable[1].FTime, 12);
    EXPECT_EQ(MisTable[2].FileName, "f.mis");

    std::vector<std::pair<std::string, std::string>> failures;
    for (const auto& f : got.Failures)
        failures.emplace_back(f.FileName, f.Message);
    std::vector<std::pair<std::string, std::string>> expected{{"b.mis", "Read beyond end of file"},
                                                              {"e.mis", "Read beyond end of file"}};
    if (canLock)
        expected.emplace_back("g.mis", "File access denied");
    EXPECT_EQ(failures, expected);
}

// Only codes 0..32 count as leading blanks: bytes are unsigned, so 0xA0 (a
// no-break space in the code page) and letters above 127 start the name.
TEST_F(CatalogueScan, NameLosesOnlyLeadingCodesUpToThirtyTwo)
{
    const struct {
        std::string title, name;
    } cases[] = {
        {" \t\x01\x1f\r\n Raid ", "Raid "},
        {"\xA0Raid", "\xA0Raid"},
        {" \xE9t\xE9", "\xE9t\xE9"},
        {"\x80\xFF", "\x80\xFF"},
        {"\x7F!", "\x7F!"},
        {"   ", ""},
        {" !", "!"},
    };
    for (const auto& c : cases) {
        TTempDir tmp;
        tmp.Write("m.mis", SimpleMission(c.title, 1));
        ASSERT_EQ(ScanMisFiles(tmp.Dir(), mission_).Count, 1);
        EXPECT_EQ(MisTable[0].MisName, c.name) << '"' << c.title << '"';
    }
}

TEST_F(CatalogueScan, EmptyOrMissingFolderGivesNothing)
{
    TTempDir tmp;
    for (const std::string& dir : {tmp.Dir(), tmp.Dir() + "missing/"}) {
        const auto got = ScanMisFiles(dir, mission_);
        EXPECT_EQ(got.Count, 0) << dir;
        EXPECT_TRUE(got.Failures.empty()) << dir;
    }
    tmp.Write("only.trk", SimpleMission("Recording", 1));
    EXPECT_EQ(ScanMisFiles(tmp.Dir(), mission_).Count, 0);
}

TEST_F(CatalogueScan, DoubledSeparatorFindsTheSameFiles)
{
    TTempDir tmp;
    tmp.Write("one.mis", SimpleMission("One", 1));
    const auto got = ScanMisFiles(tmp.Dir() + "/", mission_);
    ASSERT_EQ(got.Count, 1);
    EXPECT_TRUE(got.Failures.empty());
}

TEST_F(CatalogueScan, FilterDecidesWhatIsKept)
{
    TTempDir tmp;
    tmp.Write("1.mis", SimpleMission("Turkish", 1, 4));
    tmp.Write("2.mis", SimpleMission("American", 1, 3));
    tmp.Write("3.mis", SimpleMission("Russian", 1, 1));
    kmfm::Filter.FilterSD = true;
    kmfm::Filter.cbSDTurkey = true;
    auto got = ScanMisFiles(tmp.Dir(), mission_);
    ASSERT_EQ(got.Count, 1);
    EXPECT_EQ(MisTable[0].MisName, "Turkish");

    kmfm::Filter.cbSDTurkey = false; // switch on, no flag: nothing passes
    EXPECT_EQ(ScanMisFiles(tmp.Dir(), mission_).Count, 0);
}

// A player's 514th mission must not vanish; and a later, smaller scan leaves
// the rows past its count as they were.
TEST_F(CatalogueScan, TableGrowsPast513EntriesAndNeverShrinks)
{
    TTempDir big;
    const int many = static_cast<int>(kmfm::InitialMisTableSize) + 40;
    const auto nameOf = [](int i) {
        char name[32];
        std::snprintf(name, sizeof name, "m%04d.mis", i);
        return std::string(name);
    };
    for (int i = 0; i < many; ++i)
        big.Write(nameOf(i), SimpleMission("Mission " + std::to_string(i), 1));
    ASSERT_EQ(ScanMisFiles(big.Dir(), mission_).Count, many);
    ASSERT_GE(MisTable.size(), static_cast<std::size_t>(many));
    EXPECT_EQ(MisTable[static_cast<std::size_t>(many) - 1].FileName, nameOf(many - 1));

    TTempDir small;
    small.Write("only.mis", SimpleMission("Only", 1));
    ASSERT_EQ(ScanMisFiles(small.Dir(), mission_).Count, 1);
    EXPECT_GE(MisTable.size(), static_cast<std::size_t>(many));
    EXPECT_EQ(MisTable[0].FileName, "only.mis");
    EXPECT_EQ(MisTable[1].FileName, "m0001.mis");
}

} // namespace
