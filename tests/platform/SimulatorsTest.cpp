// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The simulator's installations on a player's machine, found where each
// launcher keeps them, and started through each launcher's own command line.
#include "platform/Simulators.h"
#include "platform/Spawn.h"
#include "platform/WinePaths.h"
#include "tests/support/EnvVar.h"
#include "tests/support/SimulatorMachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;
using test::SimulatorOnDrive;
using test::SimulatorProgram;
using test::TEnvVar;
using test::TPrefixKind;
using test::TSimMachine;

std::string Read(const std::string& path)
{
    std::ifstream in{path, std::ios::binary};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Windows path of a Linux path through the z: drive that wineboot makes.
std::string OnZ(const std::string& path)
{
    std::string out = "Z:";
    for (const char c : path)
        out += c == '/' ? '\\' : c;
    return out;
}

class SimulatorsTest : public ::testing::Test {
protected:
    TSearchPlaces Places(const std::string& missionFolder = "") const
    {
        TSearchPlaces p;
        p.Home = m.Home();
        p.DataHome = m.DataHome();
        p.ConfigHome = m.ConfigHome();
        p.MissionFolder = missionFolder;
        p.FlatpakSystem = m.FlatpakSystem();
        return p;
    }

    const TInstallation* Row(const std::vector<TInstallation>& rows, const std::string& id) const
    {
        for (const auto& row : rows)
            if (row.Id == id)
                return &row;
        return nullptr;
    }

    // Every launcher of the list, each with the simulator installed.
    void BuildEveryLauncher()
    {
        m.MakePrefix(m.Home() + "/.wine");
        m.MakePrefix(m.Home() + "/Games/korvane");
        m.WriteLutrisGame("korvane-1700000000", m.Home() + "/Games/korvane", "lutris-7.2-2-x86_64");
        m.MakeBottle(m.DataHome() + "/bottles/bottles", "Korvane");
        m.MakeBottle(m.Home() + "/.var/app/com.usebottles.bottles/data/bottles/bottles", "Flight");
        // Steam's own library, and one on another disk whose path has blanks.
        const std::string steam = m.DataHome() + "/Steam";
        const std::string disk = m.Root() + "/Big Disk/SteamLibrary";
        m.Write(
            "home/.local/share/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam +
                "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"4214620318934151745\"\n\t\t\"totalsize\"\t\t\"0\"\n"
                "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"184209487\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                disk +
                "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"2215430\"\t\t\"9876543210\"\n\t\t}\n\t}\n}\n");
        m.MakePrefix(disk + "/steamapps/compatdata/2215430/pfx");
        m.Write("Big Disk/SteamLibrary/steamapps/compatdata/2215430/version", "GE-Proton9-20\n");
        // 228980 is Steam's own runtime: its prefix has no simulator.
        m.MakePrefix(steam + "/steamapps/compatdata/228980/pfx", TPrefixKind::NotRegistered);
        m.MakePrefix(m.Home() + "/.var/app/org.winehq.Wine/data/wine");
    }

    TSimMachine m;
    TEnvVar dataHome_{"XDG_DATA_HOME", m.DataHome()};
    TEnvVar dataDirs_{"XDG_DATA_DIRS", m.Root() + "/usr/share"};
    TEnvVar configHome_{"XDG_CONFIG_HOME", m.ConfigHome()};
    TEnvVar configDirs_{"XDG_CONFIG_DIRS", m.Root() + "/etc/xdg"};
    TEnvVar home_{"HOME", m.Home()};
};

TEST_F(SimulatorsTest, EveryLauncherIsFoundWhereItKeepsItsPrefixes)
{
    BuildEveryLauncher();
    const auto rows = FindInstallations(Places());
    const std::string home = m.Home();
    const struct {
        std::string id, launcher, prefix;
    } expected[] = {
        {"wine:" + home + "/.wine", "wine", home + "/.wine"},
        {"lutris:korvane-1700000000", "lutris", home + "/Games/korvane"},
        {"bottles:Korvane", "bottles", m.DataHome() + "/bottles/bottles/Korvane"},
        {"bottles-flatpak:Flight", "bottles-flatpak",
         home + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Flight"},
        {"steam:2215430", "steam", m.Root() + "/Big Disk/SteamLibrary/steamapps/compatdata/2215430/pfx"},
        {"flatpak-wine", "flatpak-wine", home + "/.var/app/org.winehq.Wine/data/wine"},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(rows[i].Id, expected[i].id);
        EXPECT_EQ(rows[i].Launcher, expected[i].launcher);
        ASSERT_TRUE(rows[i].Prefix);
        EXPECT_EQ(*rows[i].Prefix, expected[i].prefix);
        EXPECT_EQ(rows[i].Program, SimulatorProgram);
        EXPECT_EQ(rows[i].ProgramOnDisk, expected[i].prefix + "/drive_c/" + SimulatorOnDrive);
        EXPECT_FALSE(rows[i].CameWithFiles);
    }
    EXPECT_EQ(rows[1].WineBuild, m.DataHome() + "/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine");
    EXPECT_EQ(rows[2].Bottle, "Korvane");
    EXPECT_EQ(rows[4].AppId, "2215430");
}

TEST_F(SimulatorsTest, WhatIsNoInstallationIsSkippedAndHidesNoOther)
{
    // A bottle without the simulator, a bottle.yml cut off in a list, a Lutris
    // game of another runner and a Lutris file cut off mid-way, a game whose
    // prefix is gone, a Steam list in config/ that is broken while the one
    // in steamapps/ is whole.
    m.MakePrefix(m.DataHome() + "/bottles/bottles/Empty", TPrefixKind::NotRegistered);
    m.Write("home/.local/share/bottles/bottles/Empty/bottle.yml", "Name: Empty\nPath: Empty\n");
    m.MakePrefix(m.DataHome() + "/bottles/bottles/Broken");
    m.Write("home/.local/share/bottles/bottles/Broken/bottle.yml", "Name: Broken\nPath: [Broken\n");
    m.MakePrefix(m.DataHome() + "/bottles/bottles/Good");
    m.Write("home/.local/share/bottles/bottles/Good/bottle.yml", "Name: Good\nPath: Good\nRunner: caffe-7.5\n");
    m.MakePrefix(m.Home() + "/Games/native");
    m.Write("home/.config/lutris/games/native-1.yml",
            "game:\n  prefix: " + m.Home() + "/Games/native\nrunner: linux\n");
    m.Write("home/.config/lutris/games/cut-2.yml", "game:\n  prefix: \"" + m.Home() + "/Games/native\n");
    // A name no line of simulator.ini could hold.
    m.MakePrefix(m.DataHome() + "/bottles/bottles/Odd");
    m.Write("home/.local/share/bottles/bottles/Odd/bottle.yml", "Name: \"Odd\\nName\"\nPath: Odd\n");
    m.Write("home/.config/lutris/games/gone-3.yml",
            "game:\n  prefix: " + m.Home() + "/Games/gone\nwine:\n  version: x\n");
    const std::string steam = m.DataHome() + "/Steam";
    m.Write("home/.local/share/Steam/config/libraryfolders.vdf", "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\n");
    m.Write("home/.local/share/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam +
                "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"500\"\t\t\"1\"\n\t\t\t\"501\"\t\t\"1\"\n\t\t}\n\t}\n}\n");
    m.MakePrefix(steam + "/steamapps/compatdata/500/pfx");

    std::vector<std::string> ids;
    for (const auto& row : FindInstallations(Places()))
        ids.push_back(row.Id);
    // "Broken"'s folder is a registered prefix, but without a readable
    // bottle.yml Bottles does not know it either.
    EXPECT_EQ(ids, (std::vector<std::string>{"bottles:Good", "steam:500"}));
}

TEST_F(SimulatorsTest, OldSteamListsNameTheirLibrariesByNumber)
{
    const std::string library = m.Root() + "/games";
    m.Write("home/.local/share/Steam/steamapps/libraryfolders.vdf",
            "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n\t\"ContentStatsID\"\t\t\"-1\"\n"
            "\t\"1\"\t\t\"" +
                library + "\"\n}\n");
    // Reached through ~/.steam/steam as well: listed once.
    fs::create_directories(m.Home() + "/.steam");
    fs::create_directory_symlink(m.DataHome() + "/Steam", m.Home() + "/.steam/steam");
    // A game added to Steam by hand has a compatdata folder and no entry.
    m.MakePrefix(library + "/steamapps/compatdata/3228412918/pfx");
    const auto rows = FindInstallations(Places());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, "steam:3228412918");
}

TEST_F(SimulatorsTest, AWinePrefixThatALauncherMadeIsListedFirstUnderThatLauncher)
{
    BuildEveryLauncher();
    TSearchPlaces places = Places();
    places.WinePrefixEnv = m.Home() + "/Games/korvane";
    auto rows = FindInstallations(places);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].Id, "lutris:korvane-1700000000");
    EXPECT_EQ(Row(rows, "wine:" + m.Home() + "/Games/korvane"), nullptr) << "never the system's Wine there";

    // A prefix of the player's own that no launcher knows comes before ~/.wine.
    places.WinePrefixEnv = m.MakePrefix(m.Home() + "/sim");
    rows = FindInstallations(places);
    EXPECT_EQ(rows[0].Id, "wine:" + m.Home() + "/sim");
    EXPECT_EQ(rows[1].Id, "wine:" + m.Home() + "/.wine");
}

TEST_F(SimulatorsTest, TheDesktopsProgramIsListedWithoutAPrefix)
{
    m.Write("home/.local/share/mime/globs2", "50:application/x-wine-extension-mis:*.mis\n");
    m.Write("home/.local/share/applications/wine-extension-mis.desktop",
            "[Desktop Entry]\nType=Application\nName=Korvane Simulator\n"
            "Exec=env WINEPREFIX=\"/home/p/.wine\" wine start /ProgIDOpen Korvane.Mission %f\n"
            "MimeType=application/x-wine-extension-mis;\n");
    m.Write("home/.config/mimeapps.list",
            "[Default Applications]\napplication/x-wine-extension-mis=wine-extension-mis.desktop\n");
    const auto rows = FindInstallations(Places());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, "desktop:wine-extension-mis.desktop");
    EXPECT_EQ(rows[0].Launcher, "desktop");
    EXPECT_FALSE(rows[0].Prefix);
    EXPECT_EQ(rows[0].Program, "Korvane Simulator");

    const TLaunch launch = LaunchCommand(rows[0], "/m/a b.mis");
    EXPECT_EQ(launch.Argv, (std::vector<std::string>{"env", "WINEPREFIX=/home/p/.wine", "wine", "start", "/ProgIDOpen",
                                                     "Korvane.Mission", "/m/a b.mis"}));
    EXPECT_TRUE(launch.Env.empty());
}

TEST_F(SimulatorsTest, OnlyPrefixesThatCameWithTheFilesAreMarkedSo)
{
    // A downloaded pack: its mission folder, a prefix inside it and one
    // beside it, and a launcher's prefix beside the missions, which is the
    // player's own.
    const std::string pack = m.Root() + "/dl/Pack";
    m.MakePrefix(pack + "/Missions/extras/pfx");
    m.MakePrefix(pack + "/prefix");
    m.MakePrefix(pack + "/lutris-prefix");
    m.WriteLutrisGame("korvane-1", pack + "/lutris-prefix", "lutris-7.2");
    auto rows = FindInstallations(Places(pack + "/Missions/"));
    const auto marked = [&](const std::string& prefix) {
        for (const auto& row : rows)
            if (row.Prefix && *row.Prefix == prefix)
                return std::optional<bool>{row.CameWithFiles};
        return std::optional<bool>{};
    };
    EXPECT_EQ(marked(pack + "/Missions/extras/pfx"), std::optional<bool>{true});
    EXPECT_EQ(marked(pack + "/prefix"), std::optional<bool>{true});
    EXPECT_EQ(marked(pack + "/lutris-prefix"), std::optional<bool>{false});

    // A prefix that holds the mission folder is listed, for the player to
    // choose, but nothing says where it came from.
    const std::string other = m.MakePrefix(m.Root() + "/dl/Other/pfx");
    fs::create_directories(other + "/drive_c/Missions");
    rows = FindInstallations(Places(other + "/drive_c/Missions"));
    EXPECT_EQ(marked(other), std::optional<bool>{false});

    // Missions in the player's home, beside ~/.wine: it is theirs.
    m.MakePrefix(m.Home() + "/.wine");
    rows = FindInstallations(Places(m.Home()));
    EXPECT_EQ(marked(m.Home() + "/.wine"), std::optional<bool>{false});
    rows = FindInstallations(Places(m.Home() + "/.wine/drive_c"));
    EXPECT_EQ(marked(m.Home() + "/.wine"), std::optional<bool>{false});
}

// Stand-ins for the launchers' tools, each refusing anything but the command
// line its documentation gives, and recording what it was given:
//   wine start /unix FILE                       (wine(1); WINEPREFIX a prefix)
//   bottles-cli run -b BOTTLE -e EXECUTABLE -a ARGS   (Bottles' CLI page)
//   protontricks-launch --appid APPID EXECUTABLE [ARGS]   (its --help)
//   flatpak run [--command=C] [--env=VAR=VALUE] APP ARGS   (flatpak-run(1))
class LaunchTest : public SimulatorsTest {
protected:
    void SetUp() override
    {
        const std::string record = "log=\"" + log_ +
                                   "\"\n{ printf '%s\\n' \"$(basename \"$0\") WINEPREFIX=$WINEPREFIX\"; "
                                   "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> \"$log\"\n";
        wineStandIn_ =
            "#!/bin/sh\n[ \"$1\" = start ] && [ \"$2\" = /unix ] && [ -f \"$3\" ] && [ $# -eq 3 ] || exit 2\n"
            "[ -f \"$WINEPREFIX/system.reg\" ] || exit 3\n" +
            record;
        m.WriteProgram("wine", wineStandIn_);
        m.WriteProgram("bottles-cli",
                       "#!/bin/sh\n[ \"$1\" = run ] || exit 2\nshift\nb=; e=; a=\n"
                       "while [ $# -gt 0 ]; do case \"$1\" in -b) b=$2;; -e) e=$2;; -a) a=$2;; *) exit 2;; "
                       "esac; shift 2; done\n[ -n \"$b\" ] && [ -f \"$e\" ] || exit 3\nset -- run -b \"$b\" "
                       "-e \"$e\" -a \"$a\"\n" +
                           record);
        m.WriteProgram("protontricks-launch",
                       "#!/bin/sh\n[ \"$1\" = --appid ] && [ -n \"$2\" ] && [ -f \"$3\" ] || exit 2\n"
                       "case \"$2\" in *[!0-9]*) exit 2;; esac\n" +
                           record);
        m.WriteProgram("flatpak", "#!/bin/sh\n[ \"$1\" = run ] || exit 2\n" + record +
                                      "shift\ncmd=\nwhile :; do case \"$1\" in --command=*) cmd=${1#--command=};; "
                                      "--env=*) export \"${1#--env=}\";; *) break;; esac; shift; done\n"
                                      "app=$1; shift\ncase \"$app\" in org.winehq.Wine) cmd=${cmd:-wine};; "
                                      "com.usebottles.bottles) [ -n \"$cmd\" ] || exit 2;; *) exit 2;; esac\n"
                                      "exec \"" +
                                      m.BinDir() + "/$cmd\" \"$@\"\n");
    }

    // Runs the command as Start would and gives back what the stand-ins
    // recorded, or "exit N" when one refused its command line.
    std::string Run(const TLaunch& launch)
    {
        std::ofstream{log_, std::ios::trunc};
        std::vector<std::string> env;
        for (const auto& [name, value] : launch.Env)
            env.push_back(name + "=" + value);
        const TSpawnResult started = Spawn(launch.Argv, env, false);
        EXPECT_GE(started.Pid, 0) << started.Error;
        TChildEnd end{false, -1};
        for (int i = 0; i < 500 && !Reaped(started.Pid, end); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !end.Failed() ? Read(log_) : "exit " + std::to_string(end.Code);
    }

    std::string log_ = m.Root() + "/launch.log";
    std::string wineStandIn_;
    TEnvVar path_{"PATH", m.BinDir() + ":/usr/bin:/bin"};
};

TEST_F(LaunchTest, EachLauncherGetsItsDocumentedCommandLine)
{
    BuildEveryLauncher();
    // The Lutris build is the game's own Wine, not the one on the PATH.
    const std::string build = m.DataHome() + "/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine";
    m.WriteProgram("../home/.local/share/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine", wineStandIn_);
    m.InstallFlatpak("com.usebottles.bottles", "xdg-download;" + m.Root() + "/missions;");
    m.InstallFlatpak("org.winehq.Wine", "~/Games;" + m.Root() + "/missions:ro;");
    const std::string mission = m.Write("missions/Night Raid.mis", "mission");
    const std::string onZ = OnZ(mission);
    const std::string home = m.Home();
    const std::string bottle = m.DataHome() + "/bottles/bottles/Korvane";
    const std::string flatBottle = home + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Flight";
    const std::string pfx = m.Root() + "/Big Disk/SteamLibrary/steamapps/compatdata/2215430/pfx";
    const std::string flatWine = home + "/.var/app/org.winehq.Wine/data/wine";
    const struct {
        std::string id, log;
    } cases[] = {
        {"wine:" + home + "/.wine", "wine WINEPREFIX=" + home + "/.wine\n[start]\n[/unix]\n[" + mission + "]\n"},
        {"lutris:korvane-1700000000",
         "wine WINEPREFIX=" + home + "/Games/korvane\n[start]\n[/unix]\n[" + mission + "]\n"},
        {"bottles:Korvane", "bottles-cli WINEPREFIX=" + bottle + "\n[run]\n[-b]\n[Korvane]\n[-e]\n[" + bottle +
                                "/drive_c/" + SimulatorOnDrive + "]\n[-a]\n[\"" + onZ + "\"]\n"},
        {"bottles-flatpak:Flight", "flatpak WINEPREFIX=" + flatBottle +
                                       "\n[run]\n[--command=bottles-cli]\n[com.usebottles.bottles]\n[run]\n[-b]\n"
                                       "[Flight]\n[-e]\n[" +
                                       flatBottle + "/drive_c/" + SimulatorOnDrive + "]\n[-a]\n[\"" + onZ + "\"]\n" +
                                       "bottles-cli WINEPREFIX=" + flatBottle + "\n[run]\n[-b]\n[Flight]\n[-e]\n[" +
                                       flatBottle + "/drive_c/" + SimulatorOnDrive + "]\n[-a]\n[\"" + onZ + "\"]\n"},
        {"steam:2215430", "protontricks-launch WINEPREFIX=" + pfx + "\n[--appid]\n[2215430]\n[" + pfx + "/drive_c/" +
                              SimulatorOnDrive + "]\n[" + onZ + "]\n"},
        {"flatpak-wine", "flatpak WINEPREFIX=" + flatWine + "\n[run]\n[--env=WINEPREFIX=" + flatWine +
                             "]\n[org.winehq.Wine]\n[start]\n[/unix]\n[" + mission + "]\n" +
                             "wine WINEPREFIX=" + flatWine + "\n[start]\n[/unix]\n[" + mission + "]\n"},
    };
    const auto rows = FindInstallations(Places());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const TInstallation* row = Row(rows, c.id);
        ASSERT_NE(row, nullptr);
        const TLaunch launch = LaunchCommand(*row, mission);
        if (row->Launcher == std::string{"lutris"}) {
            EXPECT_EQ(launch.Argv.front(), build);
        }
        EXPECT_EQ(Run(launch), c.log);
    }
}

TEST_F(LaunchTest, TheMissionIsGivenAsThePathThePrefixSees)
{
    BuildEveryLauncher();
    const std::string pfx = m.Root() + "/Big Disk/SteamLibrary/steamapps/compatdata/2215430/pfx";
    const std::string inside = pfx + "/drive_c/" + "Program Files/Korvane/Mission/Bob's Raid.mis";
    m.Write(inside.substr(m.Root().size() + 1), "mission");
    // The player's mission folder is a link into the prefix: the simulator
    // gets the C: path, not Z: through the link.
    fs::create_directory_symlink(pfx + "/drive_c/Program Files/Korvane/Mission", m.Home() + "/KorvaneMissions");
    const auto rows = FindInstallations(Places());
    const TInstallation* steam = Row(rows, "steam:2215430");
    ASSERT_NE(steam, nullptr);
    const TLaunch launch = LaunchCommand(*steam, m.Home() + "/KorvaneMissions/Bob's Raid.mis");
    EXPECT_EQ(launch.Argv.back(), "C:\\Program Files\\Korvane\\Mission\\Bob's Raid.mis");
    EXPECT_EQ(LinuxPathIn(pfx, launch.Argv.back()), inside);
}

TEST_F(LaunchTest, RefusalsSayWhatIsWrongBeforeAnythingRuns)
{
    BuildEveryLauncher();
    const std::string plain = m.Write("missions/plain.mis", "mission");
    const std::string home = m.Home();
    const auto rows = FindInstallations(Places());
    const auto refusal = [&](const std::string& id, const std::string& mission) -> std::string {
        const TInstallation* row = Row(rows, id);
        if (!row)
            return "no row " + id;
        try {
            LaunchCommand(*row, mission);
            return "started";
        } catch (const ESimulatorStart& e) {
            return e.what();
        }
    };
    const auto expectSays = [](const std::string& text, const std::vector<std::string>& parts) {
        for (const auto& part : parts)
            EXPECT_NE(text.find(part), std::string::npos) << "\"" << part << "\" not in:\n" << text;
    };

    // Names Wine cannot open, on every route that runs Wine.
    for (const char* name : {"a\"b.mis", "back\\slash.mis", "what?.mis", "Pack./raid.mis", "Pack /raid.mis"}) {
        const std::string odd = m.Write(std::string{"missions/"} + name, "mission");
        for (const char* id : {"lutris:korvane-1700000000", "steam:2215430", "flatpak-wine"})
            expectSays(refusal(id, odd), {"Wine cannot open this file", odd});
    }
    const std::string folderOdd = m.Write("missions/pack|1/plain.mis", "mission");
    expectSays(refusal("bottles:Korvane", folderOdd), {"Wine cannot open this file"});

    // The registered program was deleted: one message of ours, naming it.
    fs::remove(home + "/.wine/drive_c/" + SimulatorOnDrive);
    expectSays(refusal("wine:" + home + "/.wine", plain),
               {"The simulator's program " + std::string{SimulatorProgram}, home + "/.wine", "is not there"});

    // The launchers' tools that are not installed are named.
    fs::remove(m.BinDir() + "/protontricks-launch");
    expectSays(refusal("steam:2215430", plain), {"protontricks is not installed", "protontricks-launch"});
    fs::remove(m.BinDir() + "/bottles-cli");
    expectSays(refusal("bottles:Korvane", plain), {"bottles-cli is not on the PATH"});
    fs::remove(m.DataHome() + "/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine");
    expectSays(refusal("lutris:korvane-1700000000", plain),
               {"The Wine build " + m.DataHome() + "/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine",
                "korvane-1700000000.yml", "is not installed"});
    // Never the system's Wine instead.
    EXPECT_EQ(refusal("lutris:korvane-1700000000", plain).find("wine start"), std::string::npos);

    // Flatpak applications that are not installed, or that cannot see the
    // mission: the message gives the fix, quoted for the shell.
    expectSays(refusal("flatpak-wine", plain), {"org.winehq.Wine is not installed"});
    m.InstallFlatpak("org.winehq.Wine", "xdg-download;");
    const std::string spaced = m.Write("Big Disk/Bob's missions/raid.mis", "mission");
    try {
        LaunchCommand(*Row(rows, "flatpak-wine"), spaced);
        ADD_FAILURE();
    } catch (const ESimulatorStart& e) {
        EXPECT_EQ(e.Command(), "flatpak override --user '--filesystem=" + m.Root() +
                                   "/Big Disk/Bob'\\''s missions' org.winehq.Wine");
    }
    expectSays(refusal("flatpak-wine", spaced),
               {"outside what the Flatpak application org.winehq.Wine can see",
                "flatpak override --user '--filesystem=" + m.Root() + "/Big Disk/Bob'\\''s missions' org.winehq.Wine"});

    // A prefix deleted after it was listed.
    fs::remove_all(m.Home() + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Flight");
    expectSays(refusal("bottles-flatpak:Flight", plain), {"no longer exists"});
}

TEST_F(LaunchTest, BottlesArgumentsKeepWhatAShellWouldRead)
{
    BuildEveryLauncher();
    const auto rows = FindInstallations(Places());
    const TInstallation* bottle = Row(rows, "bottles:Korvane");
    ASSERT_NE(bottle, nullptr);
    for (const char* name : {"$(touch pwned).mis", "`id`.mis"}) {
        const std::string mission = m.Write(std::string{"missions/"} + name, "mission");
        EXPECT_THROW(LaunchCommand(*bottle, mission), ESimulatorStart) << name;
    }
    const std::string quote = m.Write("missions/Bob's Raid.mis", "mission");
    EXPECT_EQ(LaunchCommand(*bottle, quote).Argv.back(), "\"" + OnZ(quote) + "\"");
}

} // namespace
} // namespace kmfm::platform
