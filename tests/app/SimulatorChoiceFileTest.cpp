// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Where simulator.ini lives: beside the settings file, for the program and
// for kmfm-list beside it, in a build folder and installed.
#include "app/SimulatorChoice.h"
#include "platform/ProgramPath.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kmfm {
namespace {

namespace fs = std::filesystem;

TEST(SimulatorChoiceFileTest, BesideTheSettingsForTheProgramAndItsTools)
{
    const test::TTempDir home;
    const test::TEnvVar homeVar{"HOME", home.Path().string()};
    const test::TEnvVar configHome{"XDG_CONFIG_HOME", nullptr};

    // A build folder: the program's own folder.
    const test::TTempDir build;
    fs::create_directories(build.Path() / "Media");
    for (const char* program : {"kmfm", "kmfm-list"}) {
        platform::SetProgramPathForTesting(build.Dir() + program);
        EXPECT_EQ(SimulatorChoiceFileName(), build.Dir() + "simulator.ini") << program;
        EXPECT_EQ(platform::ProgramSettingsFolder(), build.Dir()) << program;
    }

    // Installed: the player's configuration folder for the program.
    const test::TTempDir prefix;
    fs::create_directories(prefix.Path() / "bin");
    fs::create_directories(prefix.Path() / "share/kmfm/Media");
    for (const char* program : {"kmfm", "kmfm-list"}) {
        platform::SetProgramPathForTesting(prefix.Dir() + "bin/" + program);
        EXPECT_EQ(SimulatorChoiceFileName(), home.Path().string() + "/.config/kmfm/simulator.ini") << program;
        EXPECT_EQ(platform::ProgramSettingsFolder(), home.Path().string() + "/.config/kmfm/") << program;
    }
    platform::SetProgramPathForTesting("");
}

} // namespace
} // namespace kmfm
