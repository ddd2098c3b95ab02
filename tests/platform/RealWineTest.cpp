// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Start through the launchers with the real Wine: a prefix made by wineboot,
// its .mis registered to Wine's own reg.exe, which stores the path it was
// given, so each route shows what the simulator would receive.
#include "platform/Simulators.h"
#include "platform/Spawn.h"
#include "tests/support/EnvVar.h"
#include "tests/support/SimulatorMachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;
using test::TEnvVar;

constexpr const char* Key = "HKCU\\Software\\KmfmStartTest";

std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

bool OnPath(const char* program)
{
    return !Output(std::string{"command -v "} + program + " 2>/dev/null").empty();
}

class RealWineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!OnPath("wine") || !OnPath("wineboot") || !OnPath("wineserver"))
            return;
        machine_ = new test::TSimMachine;
        const std::string prefix = Prefix();
        const std::string wine = "WINEPREFIX='" + prefix + "' WINEDEBUG=-all ";
        // The recorder: the open command stores "%1" where reg query reads it.
        const std::string recorder = std::string{"\\\"C:\\\\windows\\\\system32\\\\reg.exe\\\" add \\\""} + Key +
                                     "\\\" /v last /d \\\"%1\\\" /f";
        Output(wine + "WINEDLLOVERRIDES='mscoree,mshtml=' timeout 180 wineboot -i >/dev/null 2>&1; " + wine +
               "wine reg add 'HKCR\\.mis' /ve /d Korvane.Mission /f >/dev/null 2>&1; " + wine +
               "wine reg add 'HKCR\\Korvane.Mission\\shell\\open\\command' /ve /d \"" + recorder +
               "\" /f >/dev/null 2>&1; " + wine + "wineserver -w");
        ready_ = IsWinePrefixReady(prefix);
    }
    static void TearDownTestSuite()
    {
        if (machine_)
            Output("WINEPREFIX='" + Prefix() + "' wineserver -k 2>/dev/null");
        delete machine_;
        machine_ = nullptr;
    }
    static bool IsWinePrefixReady(const std::string& prefix)
    {
        return !Output("grep -c Korvane.Mission '" + prefix + "/system.reg' 2>/dev/null").empty() &&
               Output("grep -c Korvane.Mission '" + prefix + "/system.reg'") != "0\n";
    }
    static std::string Prefix() { return machine_->Home() + "/.wine"; }

    void SetUp() override
    {
        if (!machine_)
            GTEST_SKIP() << "Wine is not installed";
        ASSERT_TRUE(ready_) << "wineboot made no prefix with the recorder registered";
    }

    TSearchPlaces Places() const
    {
        TSearchPlaces p;
        p.Home = machine_->Home();
        p.DataHome = machine_->DataHome();
        p.ConfigHome = machine_->ConfigHome();
        p.FlatpakSystem = machine_->FlatpakSystem();
        return p;
    }

    TInstallation Row(const std::string& id) const
    {
        for (const auto& row : FindInstallations(Places()))
            if (row.Id == id)
                return row;
        ADD_FAILURE() << "no row " << id;
        return {};
    }

    // Starts the mission as Start would, waits for Wine to finish, and gives
    // back the path the registered program was handed.
    std::string Reached(const TInstallation& row, const std::string& mission) const
    {
        const std::string wine = "WINEPREFIX='" + Prefix() + "' WINEDEBUG=-all ";
        Output(wine + "wine reg delete '" + Key + "' /f >/dev/null 2>&1; " + wine + "wineserver -w");
        const TLaunch launch = LaunchCommand(row, mission);
        std::vector<std::string> env{"WINEDEBUG=-all"};
        for (const auto& [name, value] : launch.Env)
            env.push_back(name + "=" + value);
        const TSpawnResult started = Spawn(launch.Argv, env, false);
        EXPECT_GE(started.Pid, 0) << started.Error;
        TChildEnd end{false, -1};
        for (int i = 0; i < 6000 && !Reaped(started.Pid, end); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(end.Failed()) << (end.Signalled ? "signal " : "status ") << end.Code;
        const std::string query =
            Output(wine + "wineserver -w; " + wine + "wine reg query '" + Key + "' /v last 2>/dev/null");
        const std::size_t at = query.find("REG_SZ    ");
        if (at == std::string::npos)
            return "";
        std::string value = query.substr(at + 10);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        return value;
    }

    static inline test::TSimMachine* machine_ = nullptr;
    static inline bool ready_ = false;
    TEnvVar home_{"HOME", machine_ ? machine_->Home() : std::string{"/nonexistent"}};
    TEnvVar winePrefix_{"WINEPREFIX", nullptr};
};

TEST_F(RealWineTest, EachRouteHandsTheProgramThePathItsPrefixSees)
{
    const test::TSimMachine& m = *machine_;
    const std::string outside = m.Write("Big Disk/Bob's Raid/Night Raid #2.mis", "mission");
    std::string zPath = "Z:";
    for (const char c : fs::canonical(outside).string())
        zPath += c == '/' ? '\\' : c;

    // Plain Wine in the player's own prefix.
    EXPECT_EQ(Reached(Row("wine:" + Prefix()), outside), zPath);

    // Steam's Proton through protontricks-launch (a stand-in that runs the
    // executable with the prefix's Wine, as protontricks does), the mission
    // reached through a link into the prefix: the program gets its C: path.
    const std::string library = m.Root() + "/SteamLibrary";
    m.Write("home/.local/share/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library +
                "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"4242\"\t\t\"1\"\n\t\t}\n\t}\n}\n");
    fs::create_directories(library + "/steamapps/compatdata/4242");
    fs::create_directory_symlink(Prefix(), library + "/steamapps/compatdata/4242/pfx");
    m.WriteProgram("protontricks-launch", "#!/bin/sh\n[ \"$1\" = --appid ] || exit 2\nshift 2\nexec wine \"$@\"\n");
    const std::string inside = m.Write("home/.wine/drive_c/Missions/Night's Raid.mis", "mission");
    fs::create_directory_symlink(Prefix() + "/drive_c/Missions", m.Home() + "/KorvaneMissions");
    {
        const TEnvVar path{"PATH", m.BinDir() + ":" + std::getenv("PATH")};
        EXPECT_EQ(Reached(Row("steam:4242"), m.Home() + "/KorvaneMissions/Night's Raid.mis"),
                  "C:\\Missions\\Night's Raid.mis");
    }
    fs::remove_all(m.Home() + "/.local/share/Steam");

    // Lutris: the game's own Wine build runs, not the one on the PATH.
    const std::string build = m.DataHome() + "/lutris/runners/wine/wine-8-system/bin/wine";
    m.WriteLutrisGame("korvane-1", Prefix(), "wine-8-system", false);
    std::string systemWine = Output("command -v wine");
    systemWine.pop_back(); // its line break
    m.Write("home/.local/share/lutris/runners/wine/wine-8-system/bin/wine",
            "#!/bin/sh\ntouch \"" + m.Root() + "/lutris-build-ran\"\nexec \"" + systemWine + "\" \"$@\"\n");
    fs::permissions(build, fs::perms::owner_all);
    EXPECT_EQ(Reached(Row("lutris:korvane-1"), outside), zPath);
    EXPECT_TRUE(fs::exists(m.Root() + "/lutris-build-ran"));
}

} // namespace
} // namespace kmfm::platform
