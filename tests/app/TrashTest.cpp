// The player's trash, in a throwaway home and XDG_DATA_HOME: a trashed file
// can be restored (its bytes and its .trashinfo record of where it was), a
// trash that cannot be made says so instead of deleting, and a file that is
// gone is an error naming it.
#include "app/Trash.h"
#include "platform/Errors.h"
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

} // namespace
} // namespace kmfm
