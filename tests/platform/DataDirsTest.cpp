// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Which layout the program is in, decided from what lies beside it, and the
// folders that follow from it.
#include "platform/DataDirs.h"
#include "platform/ProgramPath.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;

using test::TEnvVar;

class DataDirsTest : public testing::Test {
protected:
    void TearDown() override { SetProgramPathForTesting(""); }
    test::TTempDir root_;
};

TEST_F(DataDirsTest, LayoutFromWhatLiesBesideTheProgram)
{
    struct TCase {
        const char* name;
        std::vector<const char*> folders; // under the case's root
        std::vector<const char*> files;
        TLayout layout;
        const char* dataDir; // relative to the case's root
        const char* samplesDir;
    };
    const TCase cases[] = {
        {"build folder", {"bin/Media"}, {}, TLayout::Portable, "bin/", "bin/"},
        {"installed",
         {"bin", "share/kmfm/Media", "share/kmfm/samples"},
         {},
         TLayout::Installed,
         "share/kmfm/",
         "share/kmfm/samples/"},
        // The installed data without its pictures is still the installed layout,
        // so the missing picture is named where it belongs.
        {"installed without pictures",
         {"bin", "share/kmfm/samples"},
         {},
         TLayout::Installed,
         "share/kmfm/",
         "share/kmfm/samples/"},
        {"pictures beside win", {"bin/Media", "share/kmfm/Media"}, {}, TLayout::Portable, "bin/", "bin/"},
        {"nothing at all", {"bin"}, {}, TLayout::Portable, "bin/", "bin/"},
        {"pictures are a file", {"bin"}, {"bin/Media"}, TLayout::Portable, "bin/", "bin/"},
        {"data folder is a file", {"bin", "share"}, {"share/kmfm"}, TLayout::Portable, "bin/", "bin/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path base = root_.Path() / c.name;
        for (const char* folder : c.folders)
            fs::create_directories(base / folder);
        for (const char* file : c.files)
            root_.Write(std::string{c.name} + "/" + file, "");
        SetProgramPathForTesting((base / "bin" / "kmfm").string());
        EXPECT_EQ(ProgramLayout(), c.layout);
        EXPECT_EQ(ProgramDataDir(), base.string() + "/" + c.dataDir);
        EXPECT_EQ(SamplesDir(), base.string() + "/" + c.samplesDir);
        // Where the install rules put the README; a portable program has none.
        EXPECT_EQ(InstalledDocDir(), c.layout == TLayout::Installed ? base.string() + "/share/doc/kmfm/" : "");
    }
}

// A program in the root folder has "/" as its prefix, never "": the working
// folder, which here holds an installed layout of its own, must not lend the
// program its data.
TEST_F(DataDirsTest, ProgramInTheRootFolderHasTheRootAsPrefix)
{
    if (fs::exists("/Media") || fs::exists("/share/kmfm"))
        GTEST_SKIP() << "this machine has program data in the root folder";
    fs::create_directories(root_.Path() / "share/kmfm/samples");
    fs::create_directories(root_.Path() / "share/doc/kmfm");
    const fs::path before = fs::current_path();
    fs::current_path(root_.Path());
    SetProgramPathForTesting("/kmfm");
    const TLayout layout = ProgramLayout();
    const std::string data = ProgramDataDir();
    const std::string samples = SamplesDir();
    const std::string doc = InstalledDocDir();
    fs::current_path(before);
    EXPECT_EQ(layout, TLayout::Portable);
    EXPECT_EQ(data, "/");
    EXPECT_EQ(samples, "/");
    EXPECT_EQ(doc, "");

    // Installed in the root folder itself: the data lies in /share/kmfm/.
    SetProgramPathForTesting(root_.Dir() + "bin/kmfm");
    EXPECT_EQ(ProgramDataDir(), root_.Dir() + "share/kmfm/");
}

TEST(ConfigHomeTest, FromXdgConfigHomeOrHome)
{
    const TEnvVar home{"HOME", "/home/player"};
    struct TCase {
        const char* xdg;
        const char* expected;
    };
    const TCase cases[] = {
        {nullptr, "/home/player/.config"},
        {"", "/home/player/.config"},
        {"/srv/cfg/", "/srv/cfg"},
        {"/srv/cfg", "/srv/cfg"},
        // A relative value is no setting: it would depend on the working folder.
        {"cfg", "/home/player/.config"},
        {"./cfg", "/home/player/.config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        const TEnvVar xdg{"XDG_CONFIG_HOME", c.xdg};
        EXPECT_EQ(ConfigHome(), c.expected);
    }
}

TEST(ForceDirectoriesTest, MakesMissingFoldersForThePlayerAlone)
{
    const test::TTempDir root;
    ::chmod(root.Path().c_str(), 0755);
    const fs::path leaf = root.Path() / "a" / "b" / "c";
    EXPECT_TRUE(ForceDirectories(leaf.string() + "/"));
    EXPECT_TRUE(fs::is_directory(leaf));
    for (const fs::path& made : {root.Path() / "a", root.Path() / "a" / "b", leaf})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(root.Path()).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                  fs::perms::others_exec)
        << "an existing folder keeps its permissions";
    EXPECT_TRUE(ForceDirectories(leaf.string())) << "an existing folder is success";
}

TEST(ForceDirectoriesTest, FileInTheWayIsFailure)
{
    const test::TTempDir root;
    root.Write("config", "not a folder");
    EXPECT_FALSE(ForceDirectories((root.Path() / "config").string()));
    EXPECT_FALSE(ForceDirectories((root.Path() / "config" / "kmfm").string()));
    EXPECT_TRUE(fs::is_regular_file(root.Path() / "config"));
}

} // namespace
} // namespace kmfm::platform
