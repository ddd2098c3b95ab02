// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The mission directory kept in the settings file beside the program.
#include "app/Settings.h"
#include "platform/Errors.h"
#include "platform/ProgramPath.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace kmfm {
namespace {

using test::FileBytes;

// The program "lives" in a temporary folder and the home folder is another
// one, so neither the real program folder nor the real home is touched.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* home = std::getenv("HOME"))
            oldHome_ = home;
        ::setenv("HOME", home_.Path().c_str(), 1);
        if (const char* prefix = std::getenv("WINEPREFIX"))
            oldWinePrefix_ = prefix;
        ::unsetenv("WINEPREFIX");
        platform::SetProgramPathForTesting(exeDir_ + "kmfm");
    }
    void TearDown() override
    {
        platform::SetProgramPathForTesting("");
        oldHome_ ? ::setenv("HOME", oldHome_->c_str(), 1) : ::unsetenv("HOME");
        oldWinePrefix_ ? ::setenv("WINEPREFIX", oldWinePrefix_->c_str(), 1) : ::unsetenv("WINEPREFIX");
    }

    std::string WriteSettings(const std::string& content) const { return program_.Write("kmfm.ini", content); }
    std::string DefaultPath() const { return home_.Path().string() + "/.wine/drive_c/Program Files/Korvane/Mission/"; }

    test::TTempDir program_;
    test::TTempDir home_;
    std::string exeDir_{program_.Dir()};
    std::optional<std::string> oldHome_;
    std::optional<std::string> oldWinePrefix_;
};

TEST_F(SettingsTest, FileAndDefaultLocations)
{
    EXPECT_EQ(SettingsFileName(), exeDir_ + "kmfm.ini");
    EXPECT_EQ(DefaultMissionPath(), DefaultPath());
}

// Players of a prefix other than ~/.wine say so with WINEPREFIX, as for Wine itself.
TEST_F(SettingsTest, DefaultFollowsWinePrefix)
{
    ::setenv("WINEPREFIX", "/games/korvane-prefix/", 1);
    EXPECT_EQ(DefaultMissionPath(), "/games/korvane-prefix/drive_c/Program Files/Korvane/Mission/");
    ::setenv("WINEPREFIX", "", 1);
    EXPECT_EQ(DefaultMissionPath(), DefaultPath()) << "an empty WINEPREFIX is no prefix";
}

TEST_F(SettingsTest, FirstRunUsesTheProgramFolderNotTheDefault)
{
    EXPECT_EQ(ReadMissionPath(exeDir_), exeDir_);
    EXPECT_FALSE(std::filesystem::exists(SettingsFileName())) << "reading must not create the file";
}

TEST_F(SettingsTest, ReadsWhatTheFileSays)
{
    struct TCase {
        const char* content;
        std::string expected;
    };
    // As long as a Linux path may be.
    const std::string longValue = "/" + std::string(4093, 'm') + "/";
    const TCase cases[] = {
        {"[General]\n", DefaultPath()},
        {"", DefaultPath()},
        {"[Other]\nMissionPath=/x/\n", DefaultPath()},
        {"[General]\nMissionPath=\n", ""},
        {"[General]\r\nMissionPath=/games/missions/\r\n", "/games/missions/"},
        {"[general]\nmissionpath = /hand/edited\n", "/hand/edited"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        WriteSettings(c.content);
        EXPECT_EQ(ReadMissionPath(exeDir_), c.expected);
    }
    WriteSettings("[General]\nMissionPath=" + longValue + "\n");
    EXPECT_EQ(ReadMissionPath(exeDir_), longValue);
}

TEST_F(SettingsTest, WriteCreatesTheFileAndReadsBack)
{
    WriteMissionPath("/games/my missions/");
    EXPECT_EQ(FileBytes(SettingsFileName()), "[General]\nMissionPath=/games/my missions/\n");
    EXPECT_EQ(ReadMissionPath(exeDir_), "/games/my missions/");
}

TEST_F(SettingsTest, WriteKeepsTheRestOfTheFileByteForByte)
{
    WriteSettings("; written by hand\r\n[Window]\r\nLeft=10\r\n\r\n[GENERAL]\r\nMissionPath=/old/\r\n; end\r\n");
    WriteMissionPath("/new/");
    EXPECT_EQ(FileBytes(SettingsFileName()),
              "; written by hand\r\n[Window]\r\nLeft=10\r\n\r\n[GENERAL]\r\nMissionPath=/new/\r\n; end\r\n");
}

TEST_F(SettingsTest, EmptyPathIsWrittenAndReadBackEmpty)
{
    WriteMissionPath("");
    EXPECT_EQ(ReadMissionPath(exeDir_), "");
}

// The file's lines cannot hold a line break, so such a directory is not
// saved; the message says why instead of blaming a file that is writable.
TEST_F(SettingsTest, APathWithALineBreakIsRefusedAndSaysWhy)
{
    const std::string old = "[General]\nMissionPath=/old/\n";
    WriteSettings(old);
    for (const std::string path : {"/games/two\nlines/", "/games/cr\r/"}) {
        try {
            WriteMissionPath(path);
            ADD_FAILURE() << "no error raised";
        } catch (const platform::EIniFileException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("line break"), std::string::npos) << message;
            EXPECT_NE(message.find(SettingsFileName()), std::string::npos) << message;
            EXPECT_EQ(message.find("Unable to write"), std::string::npos) << message;
        }
        EXPECT_EQ(FileBytes(SettingsFileName()), old);
    }
}

TEST_F(SettingsTest, UnwritableFileRaisesWithTheFullPath)
{
    // A folder where the file should be defeats every user, root included.
    std::filesystem::create_directory(SettingsFileName());
    try {
        WriteMissionPath("/new/");
        FAIL() << "no error raised";
    } catch (const platform::EIniFileException& error) {
        EXPECT_STREQ(error.what(), ("Unable to write to " + exeDir_ + "kmfm.ini").c_str());
    }
}

// A shared setup: the settings file may be written, its folder takes no new
// file. The file is written where it is, without a word.
TEST_F(SettingsTest, ReadOnlyProgramFolderWritesTheFileInPlace)
{
    WriteSettings("[General]\nMissionPath=/old/\n");
    ASSERT_EQ(::chmod(SettingsFileName().c_str(), 0666), 0);
    ASSERT_EQ(::chmod(program_.Path().c_str(), 0555), 0);
    // Permission bits count only for an ordinary user.
    const auto written = test::AsOrdinaryUser([] {
        try {
            WriteMissionPath("/new/");
        } catch (const platform::EIniFileException&) {
            return false;
        }
        return true;
    });
    ::chmod(program_.Path().c_str(), 0755);
    if (!written)
        GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_TRUE(*written);
    EXPECT_EQ(FileBytes(SettingsFileName()), "[General]\nMissionPath=/new/\n");
}

// The settings keep the folder the player meant: a relative path would
// mean another folder as soon as the working directory moves.
TEST_F(SettingsTest, ARelativeMissionPathIsStoredAbsolute)
{
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::current_path(home_.Path());
    const std::string base = std::filesystem::current_path().string();
    WriteMissionPath("missions/");
    const std::string first = ReadMissionPath("<first run>");
    WriteMissionPath("a/../b");
    const std::string second = ReadMissionPath("<first run>");
    std::filesystem::current_path(here);
    EXPECT_EQ(first, base + "/missions/");
    EXPECT_EQ(second, base + "/b");
}

TEST_F(SettingsTest, MissingProgramFolderRaisesWithTheFullPath)
{
    platform::SetProgramPathForTesting(exeDir_ + "gone/kmfm");
    EXPECT_THROW(
        {
            try {
                WriteMissionPath("/new/");
            } catch (const platform::EIniFileException& error) {
                EXPECT_STREQ(error.what(), ("Unable to write to " + exeDir_ + "gone/kmfm.ini").c_str());
                throw;
            }
        },
        platform::EIniFileException);
}

} // namespace
} // namespace kmfm
