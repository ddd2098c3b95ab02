// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The main window of an installed program: pictures and samples from
// P/share/kmfm, settings in the player's configuration folder.
#include "tests/ui/MainWindowFixture.h"

#include "platform/ProgramPath.h"
#include "tests/support/EnvVar.h"
#include "ui/UAbout.h"
#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;

// The fixture's pictures moved into an install prefix beside the portable
// program folder; HOME points into the temporary folder too.
class InstalledWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        fs::create_directories(Home());
        fs::create_directories(Prefix() + "bin");
        fs::create_directories(Samples());
        fs::create_directories(Prefix() + "share/kmfm");
        fs::copy(ProgramDir() + "Media", Media());
        platform::SetProgramPathForTesting(Prefix() + "bin/kmfm");
    }

    std::string Prefix() const { return temp_.Dir() + "usr/"; }
    std::string Media() const { return Prefix() + "share/kmfm/Media"; }
    std::string Samples() const { return Prefix() + "share/kmfm/samples/"; }
    std::string Home() const { return temp_.Dir() + "home"; }
    std::string UserSettings() const { return Home() + "/.config/kmfm/kmfm.ini"; }

    void ClickExit() { QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton); }

    TEnvVar homeVar_{"HOME", Home()};
    TEnvVar winePrefix_{"WINEPREFIX", nullptr};
    TEnvVar configHome_{"XDG_CONFIG_HOME", nullptr};
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in{path, std::ios::binary};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(InstalledWindowTest, FirstRunListsTheSamplesAndExitSavesInTheConfigurationFolder)
{
    AddMission("sample.mis", "Sample", "Brief.", Samples());
    ui::TfrmMisList& w = Create();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
    EXPECT_EQ(w.MissionPath, Samples());
    EXPECT_EQ(GridTitles(), QStringList{"Sample"});

    w.Show();
    w.MissionPath = MissionDir();
    ClickExit();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ReadAll(UserSettings()), "[General]\nMissionPath=" + MissionDir() + "\n");
    EXPECT_FALSE(fs::exists(Prefix() + "bin/kmfm.ini"));

    // The next run comes back to it.
    forms_.reset();
    AddMission("a.mis", "Alpha");
    EXPECT_EQ(Create().MissionPath, MissionDir());
    EXPECT_EQ(GridTitles(), QStringList{"Alpha"});
}

TEST_F(InstalledWindowTest, FirstRunListsThePlayersWineMissions)
{
    const std::string wine = Home() + "/.wine/drive_c/Program Files/Korvane/Mission/";
    fs::create_directories(wine);
    AddMission("w.mis", "From Wine", "Brief.", wine);
    AddMission("sample.mis", "Sample", "Brief.", Samples());
    EXPECT_EQ(Create().MissionPath, wine);
    EXPECT_EQ(GridTitles(), QStringList{"From Wine"});
}

TEST_F(InstalledWindowTest, ExitWithAnUnusableConfigurationFolderShowsTheErrorAndStaysOpen)
{
    std::ofstream{Home() + "/.config"} << "not a folder";
    ui::TfrmMisList& w = Create();
    w.Show();
    ClickExit();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], QString::fromStdString("Unable to write to " + UserSettings() + "."));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(InstalledWindowTest, MissingInstalledPicturesAreNamedWhereTheyBelong)
{
    fs::remove_all(Media());
    ui::TfrmMisList& w = Create();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], QString::fromStdString("Cannot open file \"" + Media() + "/Day.bmp\". File not found."));
    EXPECT_EQ(w.MissionPath, Samples()) << "still the installed layout";
}

// The About box of an installed program names what the player has: the
// manual page and the README the install put under P/share/doc/kmfm. A long
// prefix still fits the panel (277 pixels wide), with the whole path kept
// for the tip and for screen readers.
TEST_F(InstalledWindowTest, AboutPointsToTheManualPageAndTheInstalledReadme)
{
    const std::string deep = temp_.Dir() + "home/player/.local/opt/games/korvane-mission-file-manager/usr/";
    for (const std::string& prefix : {Prefix(), deep}) {
        SCOPED_TRACE(prefix);
        fs::create_directories(prefix + "bin");
        fs::create_directories(prefix + "share/kmfm");
        platform::SetProgramPathForTesting(prefix + "bin/kmfm");
        ui::TAboutBox box;
        const QString readme = QString::fromStdString(prefix + "share/doc/kmfm/README.md.gz");
        QStringList texts;
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            texts << label->text();
            EXPECT_LE(label->geometry().right(), 277 - 1) << label->objectName().toStdString();
        }
        EXPECT_TRUE(texts.contains(QStringLiteral("Manual page: man kmfm"))) << texts.join("|").toStdString();
        EXPECT_FALSE(texts.join("|").contains(QStringLiteral("source folder"))) << texts.join("|").toStdString();
        EXPECT_FALSE(texts.join("|").contains(QStringLiteral("see README"))) << texts.join("|").toStdString();
        const QLabel* address2 = box.Address2;
        EXPECT_EQ(address2->toolTip(), readme);
        EXPECT_EQ(address2->accessibleName(), readme);
        if (prefix == deep || address2->text() != readme) {
            EXPECT_TRUE(address2->text().endsWith(QStringLiteral("README.md.gz"))) << address2->text().toStdString();
            EXPECT_TRUE(address2->text().contains(QChar{0x2026})) << address2->text().toStdString();
        }
    }
}

} // namespace
} // namespace kmfm::test

namespace kmfm::test {
namespace {

// The samples of an installed program are its own files: adding missions
// there is refused before anything is read, even for root, who could write.
TEST_F(InstalledWindowTest, AddingToTheInstalledSamplesIsRefused)
{
    AddMission("Sample.mis", "Sample", "Brief.", Samples());
    CreateWindows();
    ASSERT_EQ(Window().MissionPath, Samples());
    errors_.clear();
    ui::Guarded(&Window(), [&] { Window().AddMissionFiles({Samples() + "Sample.mis"}); });
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains(QStringLiteral("is the installed program's own folder")));
    EXPECT_FALSE(Window().Adding());
    EXPECT_EQ(
        fs::directory_iterator { Samples() } -> path().filename(), "Sample.mis");
}

} // namespace
} // namespace kmfm::test
