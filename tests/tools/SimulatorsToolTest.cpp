// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list --simulators, run as the built program on a machine built in a
// temporary folder.
#include "platform/SimulatorChoice.h"
#include "tests/support/EnvVar.h"
#include "tests/support/SimulatorMachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace kmfm {
namespace {

namespace fs = std::filesystem;
using test::TEnvVar;
using test::TSimMachine;

struct TRun {
    int status{-1};
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string{"'\\''"} : std::string(1, c);
    return q + "'";
}

class SimulatorsTool : public testing::Test {
protected:
    SimulatorsTool()
    {
        // A copy of the tool in a build folder of its own, so that its
        // simulator.ini is this test's.
        fs::create_directories(tool_ + "/Media");
        fs::copy_file(test::BinDir() + "/kmfm-list", tool_ + "/kmfm-list");
    }

    TRun Run(const std::vector<std::string>& args) const
    {
        std::string command = Quoted(tool_ + "/kmfm-list") + " --simulators";
        for (const auto& a : args)
            command += " " + Quoted(a);
        const std::string errFile = m.Root() + "/stderr";
        command += " 2>" + Quoted(errFile);
        TRun run;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.out.append(buffer, got);
        const int wait = ::pclose(pipe);
        run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
        std::ifstream err{errFile, std::ios::binary};
        std::stringstream text;
        text << err.rdbuf();
        run.err = text.str();
        return run;
    }

    TSimMachine m;
    std::string tool_ = m.Root() + "/build";
    TEnvVar home_{"HOME", m.Home()};
    TEnvVar dataHome_{"XDG_DATA_HOME", nullptr};
    TEnvVar configHome_{"XDG_CONFIG_HOME", nullptr};
    TEnvVar dataDirs_{"XDG_DATA_DIRS", m.Root() + "/usr/share"};
    TEnvVar configDirs_{"XDG_CONFIG_DIRS", m.Root() + "/etc/xdg"};
    TEnvVar winePrefix_{"WINEPREFIX", nullptr};
};

TEST_F(SimulatorsTool, OneJsonObjectPerInstallationWithTheChoiceMarked)
{
    const std::string home = m.Home();
    m.Write("home/.local/share/mime/globs2", "50:application/x-wine-extension-mis:*.mis\n");
    m.Write(
        "home/.local/share/applications/wine-extension-mis.desktop",
        "[Desktop Entry]\nType=Application\nName=Korvane Simulator\nExec=wine start /ProgIDOpen Korvane.Mission %f\n"
        "MimeType=application/x-wine-extension-mis;\n");
    m.Write("home/.config/mimeapps.list",
            "[Default Applications]\napplication/x-wine-extension-mis=wine-extension-mis.desktop\n");
    m.MakePrefix(home + "/.wine", test::TPrefixKind::ProgramMissing);
    m.MakeBottle(m.DataHome() + "/bottles/bottles", "Bob's \"Best\"");
    const std::string missions = m.Root() + "/Pack/Missions";
    m.MakePrefix(m.Root() + "/Pack/prefix");
    fs::create_directories(missions);
    platform::WriteChosenSimulator(tool_ + "/simulator.ini", "bottles:Bob's \"Best\"");

    const TRun run = Run({"--json", missions});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string bottle = m.DataHome() + "/bottles/bottles/Bob's \\\"Best\\\"";
    const std::string program = "C:\\\\Program Files\\\\Korvane\\\\korvane.exe";
    EXPECT_EQ(run.out, "{\"Id\": \"desktop:wine-extension-mis.desktop\", \"Launcher\": \"desktop\", \"Prefix\": null, "
                       "\"Program\": \"Korvane Simulator\", \"Chosen\": false}\n"
                       "{\"Id\": \"wine:" +
                           home + "/.wine\", \"Launcher\": \"wine\", \"Prefix\": \"" + home +
                           "/.wine\", \"Program\": \"" + program +
                           "\", \"Chosen\": false}\n"
                           "{\"Id\": \"bottles:Bob's \\\"Best\\\"\", \"Launcher\": \"bottles\", \"Prefix\": \"" +
                           bottle + "\", \"Program\": \"" + program +
                           "\", \"Chosen\": true}\n"
                           "{\"Id\": \"wine:" +
                           m.Root() + "/Pack/prefix\", \"Launcher\": \"wine\", \"Prefix\": \"" + m.Root() +
                           "/Pack/prefix\", \"Program\": \"" + program + "\", \"Chosen\": false}\n");

    // For the terminal: the same rows, the choice starred, what the player
    // must know marked.
    const TRun text = Run({missions});
    EXPECT_EQ(text.status, 0);
    std::istringstream lines{text.out};
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    ASSERT_EQ(got.size(), 4u) << text.out;
    EXPECT_EQ(got[0], "  desktop:wine-extension-mis.desktop\tdesktop\t-\tKorvane Simulator");
    EXPECT_EQ(got[1],
              "  wine:" + home + "/.wine\twine\t" + home + "/.wine\t" + test::SimulatorProgram + " (not on disk)");
    EXPECT_EQ(got[2].substr(0, 2), "* ");
    EXPECT_EQ(got[3], "  wine:" + m.Root() + "/Pack/prefix\twine\t" + m.Root() + "/Pack/prefix\t" +
                          test::SimulatorProgram + " (came with the files)");
}

TEST_F(SimulatorsTool, NothingFoundSaysWhereItLookedAndIsNoFailure)
{
    const TRun json = Run({"--json", m.Root()});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, "");
    const TRun text = Run({m.Root()});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "");
    for (const std::string& place : {m.Home() + "/.wine", m.Home() + "/.config/lutris/games (Lutris)",
                                     m.Home() + "/.local/share/bottles/bottles (Bottles)",
                                     m.Home() + "/.local/share/Steam/steamapps/libraryfolders.vdf (Steam)",
                                     m.Home() + "/.var/app/org.winehq.Wine/data/wine (Wine, Flatpak)"})
        EXPECT_NE(text.err.find("kmfm-list:   " + place + "\n"), std::string::npos) << place << "\n" << text.err;

    EXPECT_EQ(Run({"--bogus"}).status, 2);
    EXPECT_EQ(Run({m.Root() + "/missing"}).status, 2);
}

} // namespace
} // namespace kmfm
