// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The drive selector: the mounts it offers, and how choosing one moves the
// linked folder list.
#include "tests/support/EnvVar.h"
#include "tests/support/ProgramFixture.h"

#include "widgets/TDirectoryListBox.h"
#include "widgets/TDriveComboBox.h"
#include "widgets/TForm.h"

#include <filesystem>
#include <fstream>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;
using platform::TMount;
using ui::TDirectoryListBox;
using ui::TDriveComboBox;

class DriveComboTest : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        driveA_ = MakeDir("A");
        driveB_ = MakeDir("B");
        MakeDir("A/sub/deeper");
        MakeDir("B/x");
        window_.SetErrorSink(&errorRecorder_);
        list_ = new TDirectoryListBox{&window_};
        combo_ = new TDriveComboBox{&window_};
        combo_->SetDirList(list_);
        combo_->SetMountSourceForTesting([this] {
            return std::vector<TMount>{{"/", "root", "ext4", {}},
                                       {driveA_, "a", "vfat", "DISK A"},
                                       {driveB_, "b", "nfs", {}}};
        });
    }

    void Choose(int index) { emit combo_->activated(index); }
    int Entry(const QString& caption) const { return combo_->findText(caption); }
    // A prefix with the given dosdevices links (name, target).
    std::string MakePrefix(const std::string& relative,
                           const std::vector<std::pair<std::string, std::string>>& links) const
    {
        const std::string prefix = MakeDir(relative);
        MakeDir(relative + "/drive_c/Program Files");
        MakeDir(relative + "/dosdevices");
        std::ofstream{prefix + "/system.reg"} << "WINE REGISTRY Version 2\n";
        for (const auto& [name, target] : links)
            fs::create_directory_symlink(target, prefix + "/dosdevices/" + name);
        return prefix;
    }

    // The real player's prefix stays out of the tests.
    TEnvVar winePrefix_{"WINEPREFIX", "/nonexistent/wine-prefix"};
    // A window as the program's are: its errors are recorded.
    ui::TForm window_{};
    TDirectoryListBox* list_{};
    TDriveComboBox* combo_{};
    std::string driveA_{};
    std::string driveB_{};
};

TEST_F(DriveComboTest, ShowsEachMountByPlaceAndLabelAndFollowsTheList)
{
    ASSERT_EQ(combo_->count(), 3);
    EXPECT_EQ(combo_->itemText(1).toStdString(), driveA_ + "  [DISK A]");
    EXPECT_EQ(combo_->itemText(2).toStdString(), driveB_ + "  (nfs)");

    list_->SetDirectory(driveA_ + "/sub");
    EXPECT_EQ(combo_->Drive(), driveA_);
    list_->SetDirectory(Root());
    EXPECT_EQ(combo_->Drive(), "/");
}

TEST_F(DriveComboTest, ChoosingADriveGoesToItsLastFolderOrElseItsMountPoint)
{
    list_->SetDirectory(driveA_ + "/sub/deeper");
    Choose(2);
    EXPECT_EQ(list_->Directory(), driveB_);
    EXPECT_EQ(WorkingDirectory(), driveB_);
    list_->SetDirectory(driveB_ + "/x");

    Choose(1);
    EXPECT_EQ(list_->Directory(), driveA_ + "/sub/deeper");
    EXPECT_EQ(combo_->Drive(), driveA_);
    Choose(2);
    EXPECT_EQ(list_->Directory(), driveB_ + "/x");
    // The drive already shown: nothing moves.
    Choose(2);
    EXPECT_EQ(list_->Directory(), driveB_ + "/x");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(DriveComboTest, AMountThatIsGoneShowsTheErrorAndTheListStays)
{
    list_->SetDirectory(driveB_ + "/x");
    list_->SetDirectory(driveA_ + "/sub");
    fs::remove_all(driveB_);

    combo_->setCurrentIndex(2);
    Choose(2);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.front().toStdString(), driveB_ + "/x: Path not found.");
    EXPECT_EQ(list_->Directory(), driveA_ + "/sub");
    EXPECT_EQ(WorkingDirectory(), driveA_ + "/sub");
    // The selector already shows the drive that was chosen.
    EXPECT_EQ(combo_->Drive(), driveB_);
}

TEST_F(DriveComboTest, WineDrivesOfThePlayersPrefixAndOfTheOneBrowsed)
{
    const std::string player =
        MakePrefix("wine", {{"c:", "../drive_c"}, {"z:", "/"}, {"d:", driveA_}, {"e:", Root() + "/gone"}});
    const std::string pack = MakePrefix("B/pack", {{"c:", "../drive_c"}});
    winePrefix_.Set(player);
    combo_->ReloadMounts();
    const QStringList wine{"C: (Wine)", "D: (Wine)", "Z: (Wine)"};
    ASSERT_EQ(combo_->count(), 6) << "three mounts, then the drives; the broken e: is left out";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combo_->itemText(3 + i), wine[i]);

    // Picking a drive opens its folder; the list's folder picks the drive shown.
    list_->SetDirectory(driveB_);
    Choose(Entry("C: (Wine)"));
    EXPECT_EQ(list_->Directory(), player + "/drive_c");
    list_->SetDirectory(player + "/drive_c/Program Files");
    EXPECT_EQ(combo_->currentText(), "C: (Wine)");
    Choose(Entry("D: (Wine)"));
    EXPECT_EQ(list_->Directory(), driveA_);
    Choose(Entry("C: (Wine)"));
    EXPECT_EQ(list_->Directory(), player + "/drive_c/Program Files");
    list_->SetDirectory(Root());
    EXPECT_EQ(combo_->Drive(), "/") << "the root mount, listed before z:";

    // A prefix the list enters brings its own drives, told by its place, and
    // takes them away when the list leaves it.
    const QString packC = QStringLiteral("C: (Wine: %1)").arg(QString::fromStdString(fs::canonical(pack).string()));
    list_->SetDirectory(pack + "/drive_c");
    EXPECT_EQ(combo_->count(), 7);
    EXPECT_EQ(combo_->itemText(6), packC);
    EXPECT_EQ(combo_->currentText(), packC);
    list_->SetDirectory(driveB_);
    EXPECT_EQ(combo_->count(), 6);
    EXPECT_EQ(Entry(packC), -1);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// The directory dialog opens in the simulator's folder inside the player's
// prefix (the default mission directory), and the player's prefix may be
// named through a link: its drives are listed once, as the player's, never a
// second time as a prefix met while browsing.
TEST_F(DriveComboTest, OpenedInsideThePlayersPrefixItsDrivesAreListedOnce)
{
    const std::string player = MakePrefix("games/korvane", {{"c:", "../drive_c"}, {"z:", "/"}});
    fs::create_directory_symlink(player, Root() + "/wine-link");
    for (const std::string& named : {player, Root() + "/wine-link", Root() + "/wine-link/"}) {
        SCOPED_TRACE(named);
        winePrefix_.Set(named);
        list_->SetDirectory(player + "/drive_c/Program Files");
        combo_->ReloadMounts();
        QStringList captions;
        for (int i = 0; i < combo_->count(); ++i)
            captions << combo_->itemText(i);
        EXPECT_EQ(captions.mid(3), (QStringList{"C: (Wine)", "Z: (Wine)"}));
        list_->SetDirectory(Root() + "/wine-link/drive_c");
        EXPECT_EQ(combo_->count(), 5);
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(DriveComboTest, OffersThisMachinesRootAndNoVirtualPlaces)
{
    TDriveComboBox real{&window_};
    QStringList places;
    for (int i = 0; i < real.count(); ++i)
        places << real.itemText(i).section(QStringLiteral("  "), 0, 0);
    ASSERT_FALSE(places.isEmpty());
    EXPECT_EQ(places.front(), "/");
    for (const QString& place : places) {
        for (const char* system : {"/proc", "/sys", "/dev"})
            EXPECT_FALSE(place.startsWith(QLatin1String(system))) << place.toStdString();
    }
}

} // namespace
} // namespace kmfm::test
