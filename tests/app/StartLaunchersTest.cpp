// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Start through the launchers players use, on a machine laid out as those
// launchers leave it (tests/support/SimulatorMachine): a WINEPREFIX that
// names a launcher's prefix goes through that launcher, the Simulator
// window's choice is used from then on, the system's Wine never runs in a
// launcher's prefix, and a prefix that is not the player's runs only once
// chosen. Each launcher's tool is a stand-in on the PATH that records its
// command line.
#include "app/ShellLauncher.h"
#include "app/SimulatorChoice.h"
#include "platform/ProgramPath.h"
#include "tests/support/EnvVar.h"
#include "tests/support/SimulatorMachine.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <optional>
#include <vector>

namespace kmfm {
namespace {

namespace fs = std::filesystem;
using test::TEnvVar;

struct TMessages final : TStartMessageSink {
    std::vector<TStartMessage> Shown;
    void Show(const TStartMessage& message) override { Shown.push_back(message); }
};

class StartLaunchersTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetProgramPathForTesting(m_.Root() + "/app/kmfm");
        fs::create_directories(m_.Root() + "/app");
        SetStartMessageSink(&messages_);
        ResetStartGuardForTesting();
        for (const char* tool : {"wine", "bottles-cli", "flatpak", "protontricks-launch"})
            Recorder(m_.BinDir() + "/" + tool);
    }
    void TearDown() override
    {
        SetStartMessageSink(nullptr);
        platform::SetProgramPathForTesting("");
        EXPECT_TRUE(QTest::qWaitFor([] { return !StartWaiting(); }, 5000));
    }

    // Appends WINEPREFIX and its arguments, NUL-ended, to <path>.rec.
    void Recorder(const std::string& path) const
    {
        const std::string name = path.substr(m_.Root().size() + 1);
        m_.Write(name, "#!/bin/sh\nprintf '%s\\0' \"$WINEPREFIX\" \"$@\" >> '" + path + ".rec'\n");
        fs::permissions(path, fs::perms::owner_all);
    }
    std::optional<std::vector<std::string>> Call(const std::string& path) const
    {
        if (!QTest::qWaitFor([&] { return fs::exists(path + ".rec"); }, 10000))
            return std::nullopt;
        QTest::qWait(20);
        std::vector<std::string> parts;
        const std::string bytes = test::FileBytes(path + ".rec");
        for (std::size_t from = 0, end; (end = bytes.find('\0', from)) != std::string::npos; from = end + 1)
            parts.push_back(bytes.substr(from, end - from));
        return parts;
    }
    bool Called(const std::string& path) const { return fs::exists(path + ".rec"); }
    void Choose(const std::string& id) const { WriteChosenSimulator(SimulatorChoiceFileName(), id); }
    std::string Mission(const std::string& folder, const std::string& name = "Night Raid.mis") const
    {
        return m_.Write(folder.substr(m_.Root().size() + 1) + "/" + name, "x");
    }
    void Start(const std::string& file) const { OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT); }
    bool WaitForMessage() const
    {
        return QTest::qWaitFor([this] { return !messages_.Shown.empty(); }, 10000);
    }

    test::TSimMachine m_;
    std::string wine_{m_.BinDir() + "/wine"};
    TEnvVar path_{"PATH", m_.BinDir()};
    TEnvVar home_{"HOME", m_.Home()};
    TEnvVar winePrefix_{"WINEPREFIX", nullptr};
    TEnvVar dataHome_{"XDG_DATA_HOME", m_.DataHome()};
    TEnvVar configHome_{"XDG_CONFIG_HOME", m_.ConfigHome()};
    TEnvVar dataDirs_{"XDG_DATA_DIRS", m_.Root() + "/usr/share"};
    TEnvVar flatpak_{"FLATPAK_ID", nullptr};
    TMessages messages_;
};

// A WINEPREFIX naming a bottle's prefix is started through bottles-cli, with
// the bottle and the program the prefix registers; the system's Wine is not
// run there.
TEST_F(StartLaunchersTest, AWinePrefixOfABottleGoesThroughBottles)
{
    const std::string bottle = m_.MakeBottle(m_.DataHome() + "/bottles/bottles", "Korvane");
    const std::string missions = bottle + "/drive_c/Program Files/Korvane/Missions";
    const std::string file = Mission(missions);
    winePrefix_.Set(bottle);
    Start(file);
    const auto call = Call(m_.BinDir() + "/bottles-cli");
    ASSERT_TRUE(call) << (messages_.Shown.empty() ? "" : messages_.Shown.front().Text);
    ASSERT_GE(call->size(), 6u);
    EXPECT_EQ(std::vector<std::string>(call->begin() + 1, call->begin() + 6),
              (std::vector<std::string>{"run", "-b", "Korvane", "-e", bottle + "/drive_c/" + test::SimulatorOnDrive}));
    EXPECT_NE(call->back().find("C:\\Program Files\\Korvane\\Missions\\Night Raid.mis"), std::string::npos)
        << call->back();
    QTest::qWait(50);
    EXPECT_FALSE(Called(wine_));
}

// The Simulator window's choice is used from then on: a Lutris game's Wine
// build in its prefix, and WINEPREFIX for this run still wins over it.
TEST_F(StartLaunchersTest, TheChoiceIsUsedAndWinePrefixWinsOverIt)
{
    const std::string game = m_.Home() + "/Games/korvane";
    m_.MakePrefix(game);
    m_.WriteLutrisGame("korvane-1", game, "lutris-7.2");
    const std::string build = m_.DataHome() + "/lutris/runners/wine/lutris-7.2/bin/wine";
    Recorder(build);
    const std::string own = m_.MakePrefix(m_.Home() + "/.wine");
    const std::string file = Mission(m_.Home() + "/Missions");
    Choose("lutris:korvane-1");
    Start(file);
    const auto call = Call(build);
    ASSERT_TRUE(call) << (messages_.Shown.empty() ? "" : messages_.Shown.front().Text);
    EXPECT_EQ(*call, (std::vector<std::string>{game, "start", "/unix", file}));
    EXPECT_FALSE(Called(wine_)) << "the system's Wine in a launcher's prefix";

    ResetStartGuardForTesting();
    fs::remove(build + ".rec");
    const std::string other = m_.MakePrefix(m_.Root() + "/other");
    winePrefix_.Set(other);
    Start(file);
    const auto wine = Call(wine_);
    ASSERT_TRUE(wine);
    EXPECT_EQ(*wine, (std::vector<std::string>{other, "start", "/unix", file}));
    EXPECT_FALSE(Called(build));
    (void)own;
}

// A mission inside a launcher's prefix is not started through another
// prefix's Wine, and that prefix's programs run only once it is chosen; the
// message names the launcher, never "came with the files".
TEST_F(StartLaunchersTest, ALaunchersPrefixRunsOnceChosen)
{
    m_.MakePrefix(m_.Home() + "/.wine");
    const std::string bottle = m_.MakeBottle(m_.DataHome() + "/bottles/bottles", "Sim Bottle");
    const std::string file = Mission(bottle + "/drive_c/Missions");
    Start(file);
    ASSERT_TRUE(WaitForMessage());
    const TStartMessage& m = messages_.Shown.front();
    EXPECT_NE(m.Text.find("which Bottles made"), std::string::npos) << m.Text;
    EXPECT_EQ(m.Text.find("came with the files"), std::string::npos) << m.Text;
    EXPECT_EQ(m.Text.find("WINEPREFIX="), std::string::npos) << "advice that would rewrite the bottle";
    EXPECT_TRUE(m.OfferSimulator);
    QTest::qWait(50);
    EXPECT_FALSE(Called(wine_));
    EXPECT_FALSE(Called(m_.BinDir() + "/bottles-cli"));

    ResetStartGuardForTesting();
    Choose("bottles:Sim Bottle");
    Start(file);
    const auto call = Call(m_.BinDir() + "/bottles-cli");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->at(3), "Sim Bottle");
}

// A launcher whose tool is missing: one message that names the tool, and
// nothing else runs in its prefix.
TEST_F(StartLaunchersTest, AMissingLauncherToolIsNamed)
{
    const std::string library = m_.DataHome() + "/Steam";
    m_.Write(library.substr(m_.Root().size() + 1) + "/steamapps/libraryfolders.vdf",
             "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + library +
                 "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"1250\"\t\t\"0\"\n\t\t}\n\t}\n}\n");
    const std::string pfx = m_.MakePrefix(library + "/steamapps/compatdata/1250/pfx");
    m_.Write(library.substr(m_.Root().size() + 1) + "/steamapps/compatdata/1250/version", "8.0-5\n");
    fs::remove(m_.BinDir() + "/protontricks-launch");
    const std::string file = Mission(m_.Home() + "/Missions");
    Choose("steam:1250");
    Start(file);
    ASSERT_TRUE(WaitForMessage());
    EXPECT_NE(messages_.Shown.front().Text.find("protontricks"), std::string::npos) << messages_.Shown.front().Text;
    QTest::qWait(50);
    EXPECT_FALSE(Called(wine_));
    (void)pfx;
}

// A Flatpak bottle whose sandbox does not see the mission's folder: the
// message says so and gives the fix as a command to copy.
TEST_F(StartLaunchersTest, AFlatpakThatCannotSeeTheMissionGivesTheFix)
{
    m_.MakeBottle(m_.Home() + "/.var/app/com.usebottles.bottles/data/bottles/bottles", "Korvane");
    m_.InstallFlatpak("com.usebottles.bottles", "xdg-download;");
    const std::string file = Mission(m_.Root() + "/Big Disk/Missions");
    Choose("bottles-flatpak:Korvane");
    Start(file);
    ASSERT_TRUE(WaitForMessage());
    const TStartMessage& m = messages_.Shown.front();
    EXPECT_EQ(m.Command,
              "flatpak override --user '--filesystem=" + m_.Root() + "/Big Disk/Missions' com.usebottles.bottles")
        << m.Text;
    QTest::qWait(50);
    EXPECT_FALSE(Called(m_.BinDir() + "/flatpak"));

    // Once it may see it, the bottle is started through Flatpak's bottles-cli.
    ResetStartGuardForTesting();
    messages_.Shown.clear();
    m_.InstallFlatpak("com.usebottles.bottles", "xdg-download;" + m_.Root() + "/Big Disk;");
    Start(file);
    const auto call = Call(m_.BinDir() + "/flatpak");
    ASSERT_TRUE(call) << (messages_.Shown.empty() ? "" : messages_.Shown.front().Text);
    EXPECT_EQ(std::vector<std::string>(call->begin() + 1, call->begin() + 7),
              (std::vector<std::string>{"run", "--command=bottles-cli", "com.usebottles.bottles", "run", "-b",
                                        "Korvane"}));
}

} // namespace
} // namespace kmfm
