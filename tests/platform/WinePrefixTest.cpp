// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Which Wine prefix holds a file, whether it is the player's own, and the
// drive letters of a prefix.
#include "platform/WinePrefix.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kmfm {
namespace {

namespace fs = std::filesystem;
using platform::InPlayerWinePrefix;
using platform::WinePrefixOf;

// A home with ~/.wine, a second prefix elsewhere, a folder that only looks
// like one (drive_c, no system.reg) and a plain folder, all in one temporary
// tree seen at its real place.
class WinePrefixTest : public testing::Test {
protected:
    std::string At(const std::string& relative) const { return (root_ / relative).string(); }
    std::string MakePrefix(const std::string& relative) const
    {
        tmp_.Write(relative + "/system.reg", "WINE REGISTRY Version 2\n");
        fs::create_directories(root_ / relative / "drive_c");
        return At(relative);
    }
    std::string Mission(const std::string& folder) const
    {
        return tmp_.Write(folder.substr(root_.string().size() + 1) + "/drive_c/Mission/a b.mis", "x");
    }

    test::TTempDir tmp_;
    fs::path root_{fs::canonical(tmp_.Path())};
    std::string home_{At("home")};
    std::string wine_{MakePrefix("home/.wine")};
    std::string other_{MakePrefix("games/prefix")};
    test::TEnvVar homeEnv_{"HOME", home_};
    test::TEnvVar prefixEnv_{"WINEPREFIX", nullptr};
};

// Wine refuses a relative WINEPREFIX, so the player's prefix is then Wine's
// own default, ~/.wine, and nothing relative ever reaches Wine or the files.
TEST_F(WinePrefixTest, ARelativeWinePrefixCountsAsUnset)
{
    const std::string mission = Mission(wine_);
    for (const char* relative : {"games/prefix", "./games/prefix", "prefix/"}) {
        prefixEnv_.Set(relative);
        EXPECT_EQ(platform::PlayerWinePrefix(), wine_) << relative;
        EXPECT_TRUE(InPlayerWinePrefix(mission)) << relative;
    }
    prefixEnv_.Set(other_ + "/");
    EXPECT_EQ(platform::PlayerWinePrefix(), other_);
    EXPECT_FALSE(InPlayerWinePrefix(mission));
}

TEST_F(WinePrefixTest, FileInThePlayersPrefix)
{
    const std::string inWine = Mission(wine_);
    const std::string inOther = Mission(other_);
    EXPECT_TRUE(InPlayerWinePrefix(inWine)) << "~/.wine without WINEPREFIX";
    EXPECT_FALSE(InPlayerWinePrefix(inOther)) << "another prefix is data";

    prefixEnv_.Set(other_);
    EXPECT_TRUE(InPlayerWinePrefix(inOther)) << "WINEPREFIX names the player's prefix";
    EXPECT_FALSE(InPlayerWinePrefix(inWine)) << "~/.wine is not the player's once WINEPREFIX is set";
    prefixEnv_.Set(other_ + "/");
    EXPECT_TRUE(InPlayerWinePrefix(inOther));
    const fs::path before = fs::current_path();
    fs::current_path(root_);
    prefixEnv_.Set("games/prefix");
    EXPECT_FALSE(InPlayerWinePrefix(inOther)) << "Wine refuses a relative WINEPREFIX";
    fs::current_path(before);
}

TEST_F(WinePrefixTest, FilesOutsideAnyPrefixOrInAFolderThatIsNone)
{
    EXPECT_FALSE(InPlayerWinePrefix(tmp_.Write("plain/a.mis", "x")));
    EXPECT_FALSE(InPlayerWinePrefix(tmp_.Write("home/a.mis", "x"))) << "beside the prefix, not in it";
    EXPECT_EQ(WinePrefixOf(At("plain/a.mis")), "");

    // drive_c alone does not make a prefix.
    const std::string fake = tmp_.Write("fake/drive_c/a.mis", "x");
    prefixEnv_.Set(At("fake"));
    EXPECT_FALSE(InPlayerWinePrefix(fake));
    EXPECT_EQ(WinePrefixOf(fake), "");
}

TEST_F(WinePrefixTest, NearestPrefixDecides)
{
    // A downloaded pack that brought its own prefix, unpacked inside the player's.
    const std::string pack = MakePrefix("home/.wine/drive_c/users/me/Downloads/pack");
    const std::string inPack = Mission(pack);
    EXPECT_EQ(WinePrefixOf(inPack), pack);
    EXPECT_FALSE(InPlayerWinePrefix(inPack));
    EXPECT_EQ(WinePrefixOf(wine_), wine_) << "a prefix holds itself";
    EXPECT_EQ(WinePrefixOf(wine_ + "/drive_c"), wine_);
}

TEST_F(WinePrefixTest, DecidedWhereTheFileReallyIs)
{
    const std::string inWine = Mission(wine_);
    const std::string inOther = Mission(other_);
    const std::string outside = tmp_.Write("plain/c.mis", "x");

    // Into the prefix: a link from the home folder to the mission folder.
    fs::create_directory_symlink(wine_ + "/drive_c/Mission", At("home/missions"));
    EXPECT_TRUE(InPlayerWinePrefix(At("home/missions/a b.mis")));
    EXPECT_EQ(WinePrefixOf(At("home/missions")), wine_);

    // Out of it: through the z: drive, or folder links inside drive_c.
    fs::create_directories(wine_ + "/dosdevices");
    fs::create_directory_symlink("/", wine_ + "/dosdevices/z:");
    EXPECT_FALSE(InPlayerWinePrefix(wine_ + "/dosdevices/z:" + outside));
    EXPECT_TRUE(InPlayerWinePrefix(wine_ + "/dosdevices/z:" + inWine)) << "z: back into the prefix";
    fs::create_directory_symlink(At("plain"), wine_ + "/drive_c/outside");
    EXPECT_FALSE(InPlayerWinePrefix(wine_ + "/drive_c/outside/c.mis"));
    fs::create_directory_symlink(other_ + "/drive_c", wine_ + "/drive_c/linked");
    EXPECT_FALSE(InPlayerWinePrefix(wine_ + "/drive_c/linked/Mission/a b.mis"));

    // The player's prefix itself named through a link (kept on another disk).
    fs::create_directory_symlink(other_, At("games/link-to-prefix"));
    prefixEnv_.Set(At("games/link-to-prefix"));
    EXPECT_TRUE(InPlayerWinePrefix(inOther));
    EXPECT_TRUE(InPlayerWinePrefix(At("games/link-to-prefix/drive_c/Mission/a b.mis")));
}

TEST_F(WinePrefixTest, FileDeletedAfterTheScanStillBelongs)
{
    EXPECT_TRUE(InPlayerWinePrefix(wine_ + "/drive_c/Mission/gone.mis"));
    EXPECT_TRUE(InPlayerWinePrefix(wine_ + "/drive_c/no such folder/gone.mis"));
}

TEST_F(WinePrefixTest, DriveLettersFromDosdevices)
{
    const fs::path devices = fs::path{wine_} / "dosdevices";
    fs::create_directories(devices);
    fs::create_directories(At("cdrom"));
    fs::create_directory_symlink("../drive_c", devices / "c:");
    fs::create_directory_symlink("/", devices / "z:");
    fs::create_directory_symlink(At("cdrom"), devices / "d:");
    fs::create_directory_symlink(At("unplugged"), devices / "e:"); // broken
    fs::create_symlink("/dev/null", devices / "c::");              // a raw device, no drive
    fs::create_symlink("/dev/null", devices / "com1");
    fs::create_symlink(At("home/.wine/system.reg"), devices / "f:"); // no folder

    const std::vector<platform::TWineDrive> drives = platform::WineDrives(wine_);
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_EQ(drives[0].folder, wine_ + "/drive_c");
    EXPECT_EQ(drives[1].letter, 'D');
    EXPECT_EQ(drives[1].folder, At("cdrom"));
    EXPECT_EQ(drives[2].letter, 'Z');
    EXPECT_EQ(drives[2].folder, "/");

    EXPECT_TRUE(platform::WineDrives(other_).empty()) << "a prefix without dosdevices";
    EXPECT_TRUE(platform::WineDrives(At("nowhere")).empty());
}

} // namespace
} // namespace kmfm
