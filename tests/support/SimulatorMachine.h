// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A machine of a player's, built in a temporary folder: a home with Wine
// prefixes laid out as wineboot leaves them, and the launchers' own files
// (Lutris, Bottles, Steam, Flatpak) written as those launchers write them.
#include "tests/support/TempDir.h"

#include <string>

namespace kmfm::test {

// The simulator as its installer registers it in a prefix.
inline constexpr const char* SimulatorProgram = "C:\\Program Files\\Korvane\\korvane.exe";
inline constexpr const char* SimulatorOnDrive = "Program Files/Korvane/korvane.exe";

enum class TPrefixKind {
    Registered,     // .mis -> Korvane.Mission -> "C:\...\korvane.exe" "%1", the program there
    ProgramMissing, // registered, but the program's file deleted
    NotRegistered,  // a prefix with nothing for .mis
};

class TSimMachine {
public:
    TSimMachine();

    std::string Root() const { return root_.Path().string(); }
    std::string Home() const { return Root() + "/home"; }
    std::string DataHome() const { return Home() + "/.local/share"; }
    std::string ConfigHome() const { return Home() + "/.config"; }
    std::string FlatpakSystem() const { return Root() + "/var/lib/flatpak"; }

    // Writes a file under the root (folders made); returns its path.
    std::string Write(const std::string& relative, const std::string& text) const;

    // A prefix at the absolute path: drive_c, system.reg and user.reg,
    // dosdevices with c: -> ../drive_c and z: -> /.
    std::string MakePrefix(const std::string& path, TPrefixKind kind = TPrefixKind::Registered) const;

    // Lutris's game file <configName>.yml in ~/.config/lutris/games, as
    // Lutris writes it for a Wine game, and the Wine build folder of version
    // under ~/.local/share/lutris/runners/wine with an executable bin/wine
    // (when makeBuild).
    std::string WriteLutrisGame(const std::string& configName, const std::string& prefix, const std::string& version,
                                bool makeBuild = true) const;

    // A bottle folder under bottlesFolder with its bottle.yml, as Bottles
    // writes it; returns the prefix (the bottle's folder).
    std::string MakeBottle(const std::string& bottlesFolder, const std::string& name) const;

    // A Flatpak application installed for the player, its metadata granting
    // filesystems (";"-separated, as Flatpak writes them).
    void InstallFlatpak(const std::string& appId, const std::string& filesystems) const;

    // An executable script at <Root>/bin/<name> with the given body.
    std::string WriteProgram(const std::string& name, const std::string& body) const;
    std::string BinDir() const { return Root() + "/bin"; }

private:
    TTempDir root_;
};

} // namespace kmfm::test
