// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The player's chosen simulator in simulator.ini: read back as written, the
// rest of the file kept, never half-written.
#include "platform/SimulatorChoice.h"
#include "platform/Errors.h"
#include "platform/Profile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace kmfm::platform {
namespace {

using test::FileBytes;

TEST(SimulatorChoiceTest, WrittenAtOnceAndReadBackWithTheRestOfTheFileKept)
{
    const test::TTempDir dir;
    const std::string ini = dir.Path().string() + "/kmfm/simulator.ini";
    EXPECT_EQ(ReadChosenSimulator(ini), "") << "no file";
    WriteChosenSimulator(ini, "steam:2215430");
    EXPECT_EQ(FileBytes(ini), "[Simulator]\nId=steam:2215430\n")
        << "the folder made, the section and key as documented";

    // A player's own line and comment stay as they are.
    dir.Write("kmfm/simulator.ini", "; set by the package\n[Simulator]\nId=desktop:wine-extension-mis.desktop\n"
                                    "[Other]\nKey=1\n");
    EXPECT_EQ(ReadChosenSimulator(ini), "desktop:wine-extension-mis.desktop");
    WriteChosenSimulator(ini, "wine:/home/p/Big Disk/pfx");
    EXPECT_EQ(FileBytes(ini), "; set by the package\n[Simulator]\nId=wine:/home/p/Big Disk/pfx\n[Other]\nKey=1\n");
    EXPECT_EQ(ReadChosenSimulator(ini), "wine:/home/p/Big Disk/pfx");

    dir.Write("kmfm/simulator.ini", "[simulator]\nid = lutris:korvane-1\n");
    EXPECT_EQ(ReadChosenSimulator(ini), "lutris:korvane-1") << "written by hand, in another case, with blanks";
}

TEST(SimulatorChoiceTest, WhatCannotBeStoredIsRefusedNamingTheFile)
{
    const test::TTempDir dir;
    const std::string ini = dir.Write("simulator.ini", "[Simulator]\nId=wine:/a\n");
    try {
        WriteChosenSimulator(ini, "bottles:Two\nLines");
        ADD_FAILURE();
    } catch (const EIniFileException& e) {
        EXPECT_NE(std::string{e.what()}.find(ini), std::string::npos) << e.what();
        EXPECT_NE(std::string{e.what()}.find("line break"), std::string::npos) << e.what();
    }
    EXPECT_EQ(FileBytes(ini), "[Simulator]\nId=wine:/a\n");

    // A file where its folder should be: nothing can be written there.
    const std::string blocked = dir.Write("config", "a file") + "/kmfm/simulator.ini";
    try {
        WriteChosenSimulator(blocked, "wine:/a");
        ADD_FAILURE();
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string{e.what()}, "Unable to write to " + blocked);
    }
}

// A kill while the new choice is being written leaves the old one whole, and
// no stray file beside it.
TEST(SimulatorChoiceTest, AKillDuringTheWriteKeepsTheOldChoice)
{
    const test::TTempDir dir;
    const std::string ini = dir.Write("simulator.ini", "[Simulator]\nId=wine:/old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WriteChosenSimulator(ini, "steam:1", [](int) -> int { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(ReadChosenSimulator(ini), "wine:/old");
    EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"simulator.ini"});
}

} // namespace
} // namespace kmfm::platform
