// The main window of an installed program: pictures and samples from
// P/share/kmfm, settings in the player's configuration folder.
#include "tests/ui/MainWindowFixture.h"

#include "platform/ProgramPath.h"
#include "tests/support/EnvVar.h"

#include <QApplication>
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

} // namespace
} // namespace kmfm::test
