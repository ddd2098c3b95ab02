// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The simulator's installations on this machine: every Wine prefix whose
// registry has a program for missions, wherever a launcher keeps it (plain
// Wine, Lutris, Bottles native and Flatpak, Steam's Proton, Flatpak Wine),
// plus the desktop's own program for missions. And, for one of them, the
// argument vector that starts a mission through that launcher's own way, so
// that the system's Wine never runs in a launcher's prefix.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kmfm::platform {

// The launchers, as kmfm-list prints them and simulator.ini's ids begin.
inline constexpr const char* LauncherDesktop = "desktop";
inline constexpr const char* LauncherWine = "wine";
inline constexpr const char* LauncherLutris = "lutris";
inline constexpr const char* LauncherBottles = "bottles";
inline constexpr const char* LauncherBottlesFlatpak = "bottles-flatpak";
inline constexpr const char* LauncherSteam = "steam";
inline constexpr const char* LauncherFlatpakWine = "flatpak-wine";

struct TInstallation {
    // Stable across runs; what simulator.ini stores: "wine:<prefix>",
    // "lutris:<game file's name without .yml>", "bottles:<Name>",
    // "bottles-flatpak:<Name>", "steam:<appid>", "flatpak-wine",
    // "desktop:<desktop file ID>".
    std::string Id;
    std::string Launcher; // one of the Launcher* names above
    // The prefix's folder; empty for the desktop's program.
    std::optional<std::string> Prefix;
    // The Windows program the prefix registers for missions (its ProgID's
    // command, else the extension's own), as a Windows path; for the desktop,
    // the entry's Name.
    std::string Program;
    // Where Program lies on disk under the prefix; "" when it is not there
    // (or for the desktop).
    std::string ProgramOnDisk;
    // The prefix lies inside the mission folder's tree or beside it, and is
    // neither the player's nor a launcher's: it came with the files and never
    // runs unless the player chooses it. (A prefix that merely holds the
    // mission folder is listed, unmarked: the player may have made it.)
    bool CameWithFiles = false;

    // Launcher details, empty where they do not apply.
    std::string Bottle;       // bottles, bottles-flatpak: the bottle's Name
    std::string AppId;        // steam
    std::string WineBuild;    // lutris: <runners>/wine/<version>/bin/wine; "" for the system's Wine
    std::string DesktopEntry; // desktop: the entry's file path
    std::string ConfigFile;   // lutris: the game's YAML; bottles: bottle.yml; steam: the libraryfolders.vdf
    // Flatpak rows: where the sandbox's permissions are read (see
    // platform/FlatpakAccess.h).
    std::string Home, DataHome, ConfigHome, FlatpakSystem;
};

// Where to look, read from the environment once by the caller and passed in,
// so tests build a machine of their own.
struct TSearchPlaces {
    std::string Home;                               // $HOME
    std::string DataHome;                           // $XDG_DATA_HOME, else ~/.local/share
    std::string ConfigHome;                         // $XDG_CONFIG_HOME, else ~/.config
    std::string WinePrefixEnv;                      // WINEPREFIX for this run when absolute, else ""
    std::string MissionFolder;                      // the mission directory shown; "" when none
    std::string FlatpakSystem = "/var/lib/flatpak"; // the system's Flatpak installation
};
TSearchPlaces SearchPlacesFromEnvironment(const std::string& missionFolder);

// Every installation, the player's own first: WINEPREFIX, the desktop's
// program, ~/.wine, then Lutris, Bottles, Flatpak Bottles, Steam, Flatpak
// Wine, then those that came with the files. A prefix is listed once, under
// the first launcher that names it. Unreadable or malformed launcher files
// are skipped (a launcher's broken game does not hide the others).
std::vector<TInstallation> FindInstallations(const TSearchPlaces& places);

// The program a prefix's registry names for files of extension (".mis"):
// the Windows path, and where it lies under the prefix's drives ("" when it
// is not there). Both empty when nothing is registered.
struct TRegisteredProgram {
    std::string Program;
    std::string ProgramOnDisk;
};
TRegisteredProgram RegisteredProgram(const std::string& prefix, const std::string& extension);

// Where FindInstallations looked, for the window that found nothing.
std::vector<std::string> SearchedPlaces(const TSearchPlaces& places);

// The argument vector (no shell reads it) that starts missionPath (a real
// Linux path, links already resolved) with inst, and the variables to set.
struct TLaunch {
    std::vector<std::string> Argv;
    std::vector<std::pair<std::string, std::string>> Env;
};

// Raises ESimulatorStart with one clear message naming the program or
// prefix when it cannot: the registered program missing under drive_c, a
// name Wine cannot open, a launcher's tool not installed (named), the
// mission outside what a Flatpak sandbox sees (with the fix).
TLaunch LaunchCommand(const TInstallation& inst, const std::string& missionPath);

class ESimulatorStart : public std::runtime_error {
public:
    // command: a line the player can paste into a terminal to fix it
    // (already in the text too), shell-quoted; "" when there is none.
    explicit ESimulatorStart(const std::string& text, std::string command = {})
        : std::runtime_error{text}, command_{std::move(command)}
    {
    }
    const std::string& Command() const noexcept { return command_; }

private:
    std::string command_;
};

} // namespace kmfm::platform
