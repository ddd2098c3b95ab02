// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The settings of an installed program: in the player's configuration folder,
// never under the install prefix, and a first run that finds the player's
// Wine missions or else the installed samples.
#include "app/Settings.h"
#include "platform/Errors.h"
#include "platform/ProgramPath.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;

// Every file under a folder, with its bytes: what "nothing written" compares.
std::map<std::string, std::string> Tree(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator{folder})
        files[entry.path().string()] = entry.is_regular_file() ? FileBytes(entry.path()) : "<folder>";
    return files;
}

// A prefix P with the program in P/bin and its data in P/share/kmfm; HOME is
// another temporary folder; WINEPREFIX and XDG_CONFIG_HOME start unset.
class InstalledSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(prefix_.Path() / "bin");
        fs::create_directories(prefix_.Path() / "share/kmfm/Media");
        fs::create_directories(Samples());
        platform::SetProgramPathForTesting((prefix_.Path() / "bin/kmfm").string());
    }
    void TearDown() override { platform::SetProgramPathForTesting(""); }

    std::string Home() const { return home_.Path().string(); }
    std::string Samples() const { return prefix_.Dir() + "share/kmfm/samples/"; }
    std::string UserSettings() const { return Home() + "/.config/kmfm/kmfm.ini"; }
    static std::string WineMissions(const std::string& prefix)
    {
        return prefix + "/drive_c/Program Files/Korvane/Mission/";
    }

    test::TTempDir prefix_;
    test::TTempDir home_;
    test::TEnvVar homeVar_{"HOME", home_.Path().string()};
    test::TEnvVar winePrefix_{"WINEPREFIX", nullptr};
    test::TEnvVar configHome_{"XDG_CONFIG_HOME", nullptr};
};

TEST_F(InstalledSettingsTest, SettingsFileInTheConfigurationFolder)
{
    EXPECT_EQ(SettingsFileName(), UserSettings());
    ::setenv("XDG_CONFIG_HOME", (Home() + "/elsewhere").c_str(), 1);
    EXPECT_EQ(SettingsFileName(), Home() + "/elsewhere/kmfm/kmfm.ini");
}

TEST_F(InstalledSettingsTest, FirstRunListsTheWineMissionsWhenTheyExistElseTheSamples)
{
    EXPECT_EQ(ReadMissionPath(FirstRunMissionPath()), Samples());

    fs::create_directories(WineMissions(Home() + "/.wine"));
    EXPECT_EQ(ReadMissionPath(FirstRunMissionPath()), WineMissions(Home() + "/.wine"));

    // A player of another prefix says so with WINEPREFIX; ~/.wine no longer counts.
    const std::string other = Home() + "/games/prefix";
    ::setenv("WINEPREFIX", other.c_str(), 1);
    EXPECT_EQ(ReadMissionPath(FirstRunMissionPath()), Samples());
    fs::create_directories(WineMissions(other));
    EXPECT_EQ(ReadMissionPath(FirstRunMissionPath()), WineMissions(other));

    EXPECT_FALSE(fs::exists(Home() + "/.config")) << "reading makes nothing";
}

TEST_F(InstalledSettingsTest, FileWithoutTheKeyKeepsTheDefaultNotTheSamples)
{
    home_.Write(".config/kmfm/kmfm.ini", "[General]\n");
    EXPECT_EQ(ReadMissionPath(FirstRunMissionPath()), WineMissions(Home() + "/.wine"));
}

TEST_F(InstalledSettingsTest, FirstWriteMakesTheFolderAndNothingUnderThePrefix)
{
    const auto before = Tree(prefix_.Path());
    WriteMissionPath("/games/missions/");
    EXPECT_EQ(FileBytes(UserSettings()), "[General]\nMissionPath=/games/missions/\n");
    EXPECT_EQ(fs::status(Home() + "/.config/kmfm").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ReadMissionPath(FirstRunMissionPath()), "/games/missions/");
    EXPECT_EQ(Tree(prefix_.Path()), before);

    // Later writes keep the rest of the file, as beside the program.
    home_.Write(".config/kmfm/kmfm.ini", "; mine\n[General]\nMissionPath=/old/\n[Window]\nLeft=3\n");
    WriteMissionPath("/new/");
    EXPECT_EQ(FileBytes(UserSettings()), "; mine\n[General]\nMissionPath=/new/\n[Window]\nLeft=3\n");
}

TEST_F(InstalledSettingsTest, UnusableConfigurationFolderRaisesWithTheFullPath)
{
    // A file where the folder should be defeats every user, root included.
    home_.Write(".config", "not a folder");
    try {
        WriteMissionPath("/new/");
        FAIL() << "no error raised";
    } catch (const platform::EIniFileException& error) {
        EXPECT_EQ(std::string{error.what()}, "Unable to write to " + UserSettings());
    }
    EXPECT_EQ(FileBytes(Home() + "/.config"), "not a folder");
}

TEST_F(InstalledSettingsTest, ReadOnlyConfigurationFolderRaisesAndMakesNothing)
{
    fs::create_directories(Home() + "/.config");
    // The ordinary user below must reach the prefix and the home folder and
    // own ~/.config, so that only its missing write permission refuses.
    ASSERT_EQ(::chmod(prefix_.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(home_.Path().c_str(), 0755), 0);
    if (test::RunningAsRoot()) {
        ASSERT_EQ(::chown((Home() + "/.config").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod((Home() + "/.config").c_str(), 0555), 0);
    const std::string expected = "Unable to write to " + UserSettings();
    const auto raised = test::AsOrdinaryUser([&expected] {
        try {
            WriteMissionPath("/new/");
        } catch (const platform::EIniFileException& error) {
            return error.what() == expected;
        }
        return false;
    });
    ::chmod((Home() + "/.config").c_str(), 0755);
    if (!raised)
        GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_TRUE(*raised);
    EXPECT_FALSE(fs::exists(Home() + "/.config/kmfm"));
}

} // namespace
} // namespace kmfm
