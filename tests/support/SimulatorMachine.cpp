// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/SimulatorMachine.h"

#include <filesystem>
#include <fstream>

namespace kmfm::test {

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path{path}.parent_path());
    std::ofstream{path, std::ios::binary} << text;
}

// As Wine 8 writes system.reg: keys with doubled backslashes and a time,
// "@" for a key's default value, quotes and backslashes in values escaped.
std::string SystemReg(TPrefixKind kind)
{
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                       "[Software\\\\Classes\\\\.txt] 1798103700\n#time=1dd9f0\n@=\"txtfile\"\n\n";
    if (kind != TPrefixKind::NotRegistered)
        text += "[Software\\\\Classes\\\\.mis] 1798103734\n#time=1dd9f1\n@=\"Korvane.Mission\"\n\n"
                "[Software\\\\Classes\\\\.trk] 1798103734\n#time=1dd9f1\n@=\"Korvane.Mission\"\n\n"
                "[Software\\\\Classes\\\\Korvane.Mission\\\\shell\\\\open\\\\command] 1798103735\n#time=1dd9f2\n"
                "@=\"\\\"C:\\\\Program Files\\\\Korvane\\\\korvane.exe\\\" \\\"%1\\\"\"\n";
    return text;
}

} // namespace

TSimMachine::TSimMachine()
{
    fs::create_directories(Home());
    fs::create_directories(BinDir());
}

std::string TSimMachine::Write(const std::string& relative, const std::string& text) const
{
    const std::string path = Root() + "/" + relative;
    WriteFile(path, text);
    return path;
}

std::string TSimMachine::MakePrefix(const std::string& path, TPrefixKind kind) const
{
    fs::create_directories(path + "/drive_c/windows/system32");
    fs::create_directories(path + "/drive_c/users/player");
    fs::create_directories(path + "/dosdevices");
    WriteFile(path + "/system.reg", SystemReg(kind));
    WriteFile(path + "/user.reg", "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n");
    std::error_code error;
    fs::create_directory_symlink("../drive_c", path + "/dosdevices/c:", error);
    fs::create_directory_symlink("/", path + "/dosdevices/z:", error);
    if (kind == TPrefixKind::Registered)
        WriteFile(path + "/drive_c/" + SimulatorOnDrive, "MZ stand-in");
    return path;
}

std::string TSimMachine::WriteLutrisGame(const std::string& configName, const std::string& prefix,
                                         const std::string& version, bool makeBuild) const
{
    // Lutris writes a game's file with its sections game, system and wine,
    // the game's exe as an absolute path.
    const std::string file = ConfigHome() + "/lutris/games/" + configName + ".yml";
    WriteFile(file, "game:\n  arch: win64\n  exe: " + prefix + "/drive_c/" + SimulatorOnDrive +
                        "\n  prefix: " + prefix + "\n  working_dir: " + prefix +
                        "/drive_c/Program Files/Korvane\nsystem: {}\nwine:\n  version: " + version + "\n");
    if (makeBuild) {
        const std::string wine = DataHome() + "/lutris/runners/wine/" + version + "/bin/wine";
        WriteFile(wine, "#!/bin/sh\nexit 0\n");
        fs::permissions(wine, fs::perms::owner_all);
    }
    return file;
}

std::string TSimMachine::MakeBottle(const std::string& bottlesFolder, const std::string& name) const
{
    const std::string folder = bottlesFolder + "/" + name;
    MakePrefix(folder);
    // The keys Bottles writes at the top of every bottle.yml.
    WriteFile(folder + "/bottle.yml", "Arch: win64\nCustom_Path: false\nDLL_Overrides: {}\nEnvironment: Gaming\n"
                                      "Environment_Variables: {}\nExternal_Programs: {}\nName: " +
                                          name + "\nPath: " + name +
                                          "\nRunner: soda-7.0-9\nVersioning: false\n"
                                          "Windows: win10\nWorkingDir: ''\n");
    return folder;
}

void TSimMachine::InstallFlatpak(const std::string& appId, const std::string& filesystems) const
{
    WriteFile(DataHome() + "/flatpak/app/" + appId + "/current/active/metadata",
              "[Application]\nname=" + appId +
                  "\nruntime=org.gnome.Platform/x86_64/45\n\n[Context]\nshared=network;ipc;\n"
                  "sockets=x11;wayland;pulseaudio;\nfilesystems=" +
                  filesystems + "\n");
}

std::string TSimMachine::WriteProgram(const std::string& name, const std::string& body) const
{
    const std::string path = BinDir() + "/" + name;
    WriteFile(path, body);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

} // namespace kmfm::test
