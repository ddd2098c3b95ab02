// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The small formats the launchers keep their settings in: Steam's key-value
// text, Flatpak's filesystem grants, and paths as a Wine prefix's drives
// show them.
#include "platform/Errors.h"
#include "platform/FlatpakAccess.h"
#include "platform/Vdf.h"
#include "platform/WineCommand.h"
#include "platform/WinePaths.h"
#include "platform/Yaml.h"
#include "tests/support/SimulatorMachine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;

TEST(VdfTest, ReadsWhatSteamWrites)
{
    // Steam's own layout: tabs, quoted keys, a comment line, an escaped
    // quote and backslash in a value, keys in another letter case.
    const TVdfNode root =
        ParseVdf("// written by Steam\n\"libraryfolders\"\n{\n\t\"0\"\n\t{\n"
                 "\t\t\"path\"\t\t\"/home/p/.local/share/Steam\"\n\t\t\"label\"\t\t\"My \\\"SSD\\\"\"\n"
                 "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"184209487\"\n\t\t\t\"2215430\"\t\t\"1\"\n"
                 "\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"PATH\"\t\t\"D:\\\\Games\"\n\t}\n}\n");
    const TVdfNode* list = root.Find("LibraryFolders");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Children.size(), 2u);
    const TVdfNode& first = list->Children[0].Node;
    EXPECT_EQ(first.Find("path")->Value, "/home/p/.local/share/Steam");
    EXPECT_EQ(first.Find("label")->Value, "My \"SSD\"");
    const TVdfNode* apps = first.Find("apps");
    ASSERT_NE(apps, nullptr);
    ASSERT_EQ(apps->Children.size(), 2u);
    EXPECT_EQ(apps->Children[1].Key, "2215430");
    EXPECT_EQ(list->Children[1].Node.Find("path")->Value, "D:\\Games");
    EXPECT_EQ(root.Find("missing"), nullptr);
}

TEST(VdfTest, TextThatIsNoSuchFileIsRefusedWithItsLine)
{
    const struct {
        std::string text, says;
    } cases[] = {
        {"\"a\"\n{\n\t\"b\"\t\"never closed\n", "never closed, from line 3"},
        {"\"a\"\n{\n\t\"b\"\t\"c\"\n", "a block that is never closed at line 4"},
        {"\"a\"\t\"b\"\n}\n", "closes no block at line 2"},
        {"\"a\"\n{\n\t\"b\"\n}\n", "the key \"b\" without a value at line 4"},
        {"{\n", "where a key was expected at line 1"},
        {"\"a\"", "the key \"a\" without a value"},
        {std::string(100, '{'), "where a key was expected"},
    };
    for (const auto& c : cases) {
        try {
            ParseVdf(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Exception& e) {
            EXPECT_NE(std::string{e.what()}.find(c.says), std::string::npos) << e.what();
        }
    }
    // Nesting deeper than any file Steam writes stops before the stack does.
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "\"k\" { ";
    EXPECT_THROW(ParseVdf(deep), Exception);
}

TEST(VdfTest, AFileThatCannotBeReadNamesItself)
{
    const test::TTempDir dir;
    EXPECT_THROW(ReadVdfFile(dir.Path().string() + "/missing.vdf"), EInOutError);
    const std::string bad = dir.Write("libraryfolders.vdf", "\"libraryfolders\"\n{\n");
    try {
        ReadVdfFile(bad);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string{e.what()}.rfind(bad + ": ", 0), 0u) << e.what();
    }
}

TEST(YamlTest, ReadsWhatLutrisAndBottlesWrite)
{
    // Lutris: nested mappings, a quoted path with blanks, an empty mapping,
    // a list; Bottles: top-level keys with a flow mapping and a quoted empty text.
    const TYamlNode game = ParseYaml("game:\n  exe: /home/p/Games/k/drive_c/k.exe\n  prefix: \"/home/p/Big Disk/k\"\n"
                                     "  args: -window\nsystem: {}\nwine:\n  version: lutris-7.2-2-x86_64\n"
                                     "  overrides:\n  - d3d9\n  - dxgi\n");
    EXPECT_EQ(game.Find("game")->Text("prefix"), "/home/p/Big Disk/k");
    EXPECT_EQ(game.Find("wine")->Text("version"), "lutris-7.2-2-x86_64");
    EXPECT_EQ(game.Find("system")->Kind, TYamlNode::TKind::Mapping);
    EXPECT_EQ(game.Find("wine")->Find("overrides")->Sequence.size(), 2u);
    EXPECT_EQ(game.Text("wine"), "") << "a mapping is no text";
    const TYamlNode bottle = ParseYaml("Arch: win64\nDLL_Overrides: {d3d9: n}\nName: Korvane\nPath: Korvane\n"
                                       "WorkingDir: ''\n");
    EXPECT_EQ(bottle.Text("Name"), "Korvane");
    EXPECT_EQ(bottle.Text("WorkingDir"), "");
    EXPECT_EQ(ParseYaml("").Kind, TYamlNode::TKind::Null);

    for (const char* bad : {"Name: Broken\nPath: [Broken\n", "a: \"never closed\n", "a:\n\tb: tab\n", "a: b: c\n"})
        EXPECT_THROW(ParseYaml(bad), Exception) << bad;
    EXPECT_THROW(ParseYaml(std::string(5000, '[')), Exception) << "nesting stops before the stack does";
}

// Open commands as installers register them, taken apart for a launcher that
// gets the program and its arguments separately.
TEST(WineCommandTest, TheProgramAndItsArgumentsWithTheMissionInPlace)
{
    const std::string file = "Z:\\m\\Bob's Raid.mis";
    const struct {
        const char* command;
        const char* program;
        std::vector<std::string> args;
    } cases[] = {
        {"\"C:\\Program Files\\Korvane\\korvane.exe\" \"%1\"", "C:\\Program Files\\Korvane\\korvane.exe", {file}},
        {"C:\\Program Files\\Korvane\\korvane.exe %1", "C:\\Program Files\\Korvane\\korvane.exe", {file}},
        {"\"C:\\k.exe\" /mission \"%1\" /full", "C:\\k.exe", {"/mission", file, "/full"}},
        {"\"C:\\k.exe\" -f=\"%L\" %*", "C:\\k.exe", {"-f=" + file}},
        {"\"C:\\k.exe\" /play", "C:\\k.exe", {"/play", file}}, // no %1: the file last
        {"%ProgramFiles%\\Korvane\\korvane.exe \"%1\"", "%ProgramFiles%\\Korvane\\korvane.exe", {file}},
        {"  k.exe", "k.exe", {file}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WineCommandProgram(c.command), c.program) << c.command;
        EXPECT_EQ(WineCommandArguments(c.command, file), c.args) << c.command;
    }
    EXPECT_EQ(WindowsCommandLine({"/mission", file, ""}), "/mission \"" + file + "\" \"\"");
}

TEST(WinePathsTest, APathThroughTheNearestDriveAndBack)
{
    const test::TSimMachine m;
    const std::string prefix = m.MakePrefix(m.Root() + "/pfx");
    // A drive of the player's own for a games disk, as winecfg makes it.
    fs::create_directories(m.Root() + "/disk/Games");
    fs::create_directory_symlink(m.Root() + "/disk", prefix + "/dosdevices/d:");
    const std::string real = fs::canonical(m.Root()).string();
    std::string part;
    EXPECT_EQ(WindowsPathIn(prefix, real + "/pfx/drive_c/users/a b.mis", &part), "C:\\users\\a b.mis");
    EXPECT_EQ(part, "users/a b.mis");
    EXPECT_EQ(WindowsPathIn(prefix, real + "/disk/Games/x.mis"), "D:\\Games\\x.mis");
    EXPECT_EQ(WindowsPathIn(prefix, "/etc/x.mis", &part), "Z:\\etc\\x.mis");
    EXPECT_EQ(part, "etc/x.mis");
    fs::remove(prefix + "/dosdevices/z:");
    EXPECT_EQ(WindowsPathIn(prefix, "/etc/x.mis"), "") << "no drive leads there";

    // Back: each name matched without regard to case, as Wine finds files.
    const std::string exe = prefix + "/drive_c/" + test::SimulatorOnDrive;
    EXPECT_EQ(LinuxPathIn(prefix, test::SimulatorProgram), exe);
    EXPECT_EQ(LinuxPathIn(prefix, "c:\\PROGRAM FILES\\korvane\\KORVANE.EXE"),
              prefix + "/drive_c/Program Files/Korvane/korvane.exe");
    EXPECT_EQ(LinuxPathIn(prefix, "%ProgramFiles%\\Korvane\\korvane.exe"), exe) << "as REG_EXPAND_SZ holds it";
    EXPECT_EQ(LinuxPathIn(prefix, "%SYSTEMROOT%\\system32"), prefix + "/drive_c/windows/system32");
    EXPECT_EQ(LinuxPathIn(prefix, "C:\\Program Files\\Korvane\\gone.exe"), "");
    EXPECT_EQ(LinuxPathIn(prefix, "Q:\\x.exe"), "") << "no such drive";
    EXPECT_EQ(LinuxPathIn(prefix, "korvane.exe"), "") << "no drive at all";
}

TEST(FlatpakAccessTest, TheSandboxSeesWhatItsGrantsAndTheOverridesLeave)
{
    const test::TSimMachine m;
    const TFlatpakPlaces places{m.Home(), m.DataHome(), m.ConfigHome(), m.FlatpakSystem()};
    const std::string app = "com.usebottles.bottles";
    EXPECT_FALSE(FlatpakInstalled(places, app));
    m.InstallFlatpak(app, "xdg-download;~/Games:ro;/mnt/disk:create;xdg-run/gamescope;");
    EXPECT_TRUE(FlatpakInstalled(places, app));
    m.Write("home/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n");
    const std::string home = m.Home();
    const struct {
        std::string path;
        bool seen;
    } before[] = {
        {home + "/Telechargements/pack/a.mis", true}, // xdg-download as user-dirs.dirs names it
        {home + "/Downloads/a.mis", false},
        {home + "/Games/a.mis", true},
        {home + "/Games2/a.mis", false}, // not inside ~/Games
        {"/mnt/disk/a.mis", true},
        {home + "/a.mis", false},
        {home + "/.var/app/" + app + "/data/a.mis", true}, // its own data
    };
    for (const auto& c : before)
        EXPECT_EQ(FlatpakSees(places, app, c.path), c.seen) << c.path;

    // The player grants the home and takes ~/Games away again; the system's
    // override grants a disk.
    m.Write("home/.local/share/flatpak/overrides/" + app, "[Context]\nfilesystems=home;!~/Games;\n");
    m.Write("var/lib/flatpak/overrides/" + app, "[Context]\nfilesystems=/srv/games;\n");
    EXPECT_TRUE(FlatpakSees(places, app, home + "/a.mis"));
    EXPECT_TRUE(FlatpakSees(places, app, "/srv/games/a.mis"));
    EXPECT_FALSE(FlatpakSees(places, app, "/etc/a.mis"));
    // home grants the folders under it, ~/Games included, once more.
    EXPECT_TRUE(FlatpakSees(places, app, home + "/Games/a.mis"));
    // Taking away what the metadata granted.
    m.Write("home/.local/share/flatpak/overrides/" + app, "[Context]\nfilesystems=!xdg-download;!/mnt/disk;\n");
    EXPECT_FALSE(FlatpakSees(places, app, home + "/Telechargements/pack/a.mis"));
    EXPECT_FALSE(FlatpakSees(places, app, "/mnt/disk/a.mis"));
    EXPECT_TRUE(FlatpakSees(places, app, home + "/Games/a.mis"));
    m.Write("home/.local/share/flatpak/overrides/global", "[Context]\nfilesystems=host;\n");
    EXPECT_TRUE(FlatpakSees(places, app, "/etc/a.mis"));
}

} // namespace
} // namespace kmfm::platform
