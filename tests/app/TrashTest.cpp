// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The player's trash, in a throwaway home and XDG_DATA_HOME: a trashed file
// can be restored (its bytes and its .trashinfo record of where it was), a
// trash that cannot be made says so instead of deleting, and a file that is
// gone is an error naming it. An Undo puts a trashed file back through its
// record, and a rename back, never over a file that took the name meanwhile.
#include "app/Trash.h"
#include "platform/Errors.h"
#include "platform/FileRename.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kmfm {
namespace {

namespace fs = std::filesystem;

class TrashTest : public testing::Test {
protected:
    test::TTempDir temp_;
    test::TEnvVar home_{"HOME", temp_.Dir() + "home"};
    test::TEnvVar data_{"XDG_DATA_HOME", temp_.Dir() + "home/.local/share"};
    std::string Missions() const { return temp_.Dir() + "home/missions/"; }
};

TEST_F(TrashTest, TheFileGoesToTheHomeTrashWithItsRecord)
{
    const std::string file = temp_.Write("home/missions/Night Raid 100% #2.mis", "mission bytes");
    const auto trashed = MoveToTrash(file);
    ASSERT_TRUE(trashed);
    EXPECT_FALSE(fs::exists(file));
    const fs::path trash = temp_.Path() / "home/.local/share/Trash";
    // What an Undo needs to put it back.
    EXPECT_EQ(trashed->TrashedPath, (trash / "files/Night Raid 100% #2.mis").string());
    EXPECT_EQ(trashed->InfoPath, (trash / "info/Night Raid 100% #2.mis.trashinfo").string());
    EXPECT_EQ(test::FileBytes(trash / "files/Night Raid 100% #2.mis"), "mission bytes");
    const std::string info = test::FileBytes(trash / "info/Night Raid 100% #2.mis.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
    // The path is stored escaped as in URLs (space %20, per cent %25, # %23),
    // so a desktop restoring it reads the name back whole.
    EXPECT_NE(info.find("\nPath=" + Missions() + "Night%20Raid%20100%25%20%232.mis\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
}

TEST_F(TrashTest, ASecondFileOfTheSameNameKeepsTheFirstInTheTrash)
{
    const std::string file = temp_.Write("home/missions/a.mis", "first");
    ASSERT_TRUE(MoveToTrash(file));
    temp_.Write("home/missions/a.mis", "second");
    ASSERT_TRUE(MoveToTrash(file));
    // A file left in files/ without its record is never replaced either.
    temp_.Write("home/.local/share/Trash/files/a (3).mis", "orphan");
    temp_.Write("home/missions/a.mis", "third");
    const auto third = MoveToTrash(file);
    ASSERT_TRUE(third);
    const fs::path trash = temp_.Path() / "home/.local/share/Trash";
    EXPECT_EQ(test::FolderEntries(trash / "files"),
              (std::vector<std::string>{"a (2).mis", "a (3).mis", "a (4).mis", "a.mis"}));
    EXPECT_EQ(test::FolderEntries(trash / "info"),
              (std::vector<std::string>{"a (2).mis.trashinfo", "a (4).mis.trashinfo", "a.mis.trashinfo"}));
    EXPECT_EQ(test::FileBytes(trash / "files/a.mis"), "first");
    EXPECT_EQ(test::FileBytes(trash / "files/a (3).mis"), "orphan");
    EXPECT_EQ(third->TrashedPath, (trash / "files/a (4).mis").string());
    EXPECT_EQ(test::FileBytes(third->TrashedPath), "third");
}

TEST_F(TrashTest, NoTrashToBeHadIsAnswerNotADeletion)
{
    // The data folder lies under a plain file: no trash can be made there.
    temp_.Write("blocker", "");
    data_.Set(temp_.Dir() + "blocker/share");
    const std::string file = temp_.Write("home/missions/keep.mis", "keep me");
    // Nothing may land in the working folder either.
    const fs::path saved = fs::current_path();
    fs::create_directory(temp_.Path() / "work");
    fs::current_path(temp_.Path() / "work");
    const bool trashed = MoveToTrash(file).has_value();
    fs::current_path(saved);
    EXPECT_FALSE(trashed);
    EXPECT_EQ(test::FileBytes(file), "keep me");
    EXPECT_TRUE(test::FolderEntries(temp_.Path() / "work").empty());
}

TEST_F(TrashTest, AFileThatIsGoneIsAnErrorNamingIt)
{
    const std::string gone = Missions() + "gone.mis";
    try {
        MoveToTrash(gone);
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& error) {
        EXPECT_EQ(error.FileName(), gone);
    }
    EXPECT_THROW(DeletePermanently(gone), platform::EInOutError);
}

TEST_F(TrashTest, DeletePermanentlyRemovesTheFile)
{
    const std::string file = temp_.Write("home/missions/x.trk", "x");
    DeletePermanently(file);
    EXPECT_FALSE(fs::exists(file));
}

// Names as players have them, and one whose bytes are not UTF-8: the record's
// escapes must bring back exactly these bytes.
TEST_F(TrashTest, UndoPutsEachFileBackThroughItsRecord)
{
    const std::string names[] = {"Night Raid 100% #2.mis", "Caf\xc3\xa9 \xe9t\xe9.trk", "a+b=c;[1].mis"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = temp_.Write("home/missions/" + name, "bytes of " + name);
        const auto trashed = MoveToTrash(file);
        ASSERT_TRUE(trashed);
        ASSERT_FALSE(fs::exists(file));
        EXPECT_EQ(RestoreFromTrash(*trashed), file);
        EXPECT_EQ(test::FileBytes(file), "bytes of " + name);
        EXPECT_FALSE(fs::exists(trashed->InfoPath));
        EXPECT_FALSE(fs::exists(trashed->TrashedPath));
    }
    const fs::path trash = temp_.Path() / "home/.local/share/Trash";
    EXPECT_TRUE(test::FolderEntries(trash / "files").empty());
    EXPECT_TRUE(test::FolderEntries(trash / "info").empty());
}

TEST_F(TrashTest, UndoNeverReplacesAFileThatTookTheName)
{
    const std::string file = temp_.Write("home/missions/a.mis", "trashed one");
    const auto trashed = MoveToTrash(file);
    ASSERT_TRUE(trashed);
    temp_.Write("home/missions/a.mis", "new one");
    try {
        RestoreFromTrash(*trashed);
        ADD_FAILURE() << "no error";
    } catch (const ENameTaken& error) {
        EXPECT_EQ(error.Path(), file);
        EXPECT_NE(std::string{error.what()}.find(file), std::string::npos) << error.what();
    }
    // Both kept: the new one in its place, the old one and its record in the trash.
    EXPECT_EQ(test::FileBytes(file), "new one");
    EXPECT_EQ(test::FileBytes(trashed->TrashedPath), "trashed one");
    EXPECT_TRUE(fs::exists(trashed->InfoPath));

    // Taken between the look and the move: the move itself refuses.
    fs::remove(file);
    platform::SetBeforeRenameHookForTesting([&] { temp_.Write("home/missions/a.mis", "raced in"); });
    EXPECT_THROW(RestoreFromTrash(*trashed), ENameTaken);
    platform::SetBeforeRenameHookForTesting({});
    EXPECT_EQ(test::FileBytes(file), "raced in");
    EXPECT_EQ(test::FileBytes(trashed->TrashedPath), "trashed one");

    // Its folder is gone: an error, and the trash keeps file and record.
    fs::remove_all(Missions());
    EXPECT_THROW(RestoreFromTrash(*trashed), platform::ERenameError);
    EXPECT_EQ(test::FileBytes(trashed->TrashedPath), "trashed one");
    EXPECT_TRUE(fs::exists(trashed->InfoPath));
}

// A trash at the top of another file system records paths from that top, in
// either of the two layouts it may have.
TEST_F(TrashTest, ARelativeRecordCountsFromTheTopOfItsTrash)
{
    const std::string top = temp_.Dir() + "volume";
    const std::string trashes[] = {".Trash-1000", ".Trash/1000"};
    for (const std::string& trash : trashes) {
        SCOPED_TRACE(trash);
        const std::string info =
            temp_.Write("volume/" + trash + "/info/x.mis.trashinfo",
                        "[Trash Info]\nPath=games/Rec%2029%20%C3%A9.mis\nDeletionDate=2027-01-05T01:30:08\n");
        const std::string trashed = temp_.Write("volume/" + trash + "/files/x.mis", "recording");
        fs::create_directories(top + "/games");
        EXPECT_EQ(ReadTrashRecord(info).DeletionDate, "2027-01-05T01:30:08");
        EXPECT_EQ(RestoreFromTrash({info, trashed}), top + "/games/Rec 29 \xc3\xa9.mis");
        EXPECT_EQ(test::FileBytes(top + "/games/Rec 29 \xc3\xa9.mis"), "recording");
        EXPECT_FALSE(fs::exists(info));
        fs::remove_all(top + "/games");
    }
}

TEST_F(TrashTest, ARecordThatIsNoRecordMovesNothing)
{
    struct TCase {
        const char* record;
        const char* why;
    };
    const TCase cases[] = {
        {"Path=/tmp/a.mis\n", "no [Trash Info] group"},
        {"[Trash Info]\nDeletionDate=2027-01-05T01:30:08\n", "no Path="},
        {"[Other]\nPath=/tmp/a.mis\n", "no [Trash Info] group"},
        {"[Trash Info]\nPath=/tmp/a%2.mis\n", "broken escape"},
        {"[Trash Info]\nPath=/tmp/a%zz.mis\n", "broken escape"},
        {"[Trash Info]\nPath=/tmp/a%00.mis\n", "NUL"},
        {"[Trash Info]\nPath=/tmp/../etc/a.mis\n", "\"..\""},
        {"[Trash Info]\nPath=missions/a.mis\n", "relative Path= in the home trash"},
    };
    const std::string trashed = temp_.Write("home/.local/share/Trash/files/a.mis", "kept");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string info = temp_.Write("home/.local/share/Trash/info/a.mis.trashinfo", c.record);
        try {
            RestoreFromTrash({info, trashed});
            ADD_FAILURE() << "no error";
        } catch (const platform::EInOutError& error) {
            EXPECT_EQ(error.FileName(), info);
            EXPECT_NE(std::string{error.what()}.find(c.why), std::string::npos) << error.what();
        }
        EXPECT_EQ(test::FileBytes(trashed), "kept");
        EXPECT_TRUE(fs::exists(info));
    }
}

TEST_F(TrashTest, ARenameIsUndoneButNeverOverAFileThatTookTheName)
{
    const std::string before = Missions() + "Rec 3.trk";
    const std::string after = temp_.Write("home/missions/Rec 03.trk", "recording");
    UndoRename(before, after);
    EXPECT_EQ(test::FileBytes(before), "recording");
    EXPECT_FALSE(fs::exists(after));

    fs::rename(before, after);
    temp_.Write("home/missions/Rec 3.trk", "a newer one");
    EXPECT_THROW(UndoRename(before, after), ENameTaken);
    EXPECT_EQ(test::FileBytes(before), "a newer one");
    EXPECT_EQ(test::FileBytes(after), "recording");
}

TEST_F(TrashTest, DeleteForGoodCountsAndGoesOnPastAFailure)
{
    const std::string a = temp_.Write("home/missions/a.mis", "a");
    const std::string gone = Missions() + "gone.mis";
    const std::string b = temp_.Write("home/missions/b.trk", "b");
    const TDeleteOutcome outcome = DeletePermanently(std::vector<std::string>{a, gone, b});
    EXPECT_EQ(outcome.Deleted, 2);
    ASSERT_EQ(outcome.Failures.size(), 1u);
    EXPECT_NE(outcome.Failures[0].find(gone), std::string::npos) << outcome.Failures[0];
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
}

} // namespace
} // namespace kmfm
