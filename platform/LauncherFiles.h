// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The launchers' own files, read as the launchers write them: Lutris's game
// files, Bottles' bottle.yml, Steam's libraryfolders.vdf. A file that cannot
// be read or parsed is skipped: one broken game hides no other.
#include <string>
#include <vector>

namespace kmfm::platform {

struct TLutrisGame {
    std::string ConfigName; // the file's name without .yml: the game's config name
    std::string ConfigFile;
    std::string Prefix; // game: prefix:, "~" expanded
    // <DataHome>/lutris/runners/wine/<version>/bin/wine for wine: version:
    // (else the Wine runner's own default version); "wine" for the
    // "system" version; "" when neither names one.
    std::string WineBuild;
};
// The Wine games of the *.yml files in folders, in name order.
std::vector<TLutrisGame> LutrisGames(const std::vector<std::string>& folders, const std::string& configHome,
                                     const std::string& dataHome);

struct TBottle {
    std::string Name;       // Name:
    std::string Prefix;     // the bottle's folder, or Path: when it is absolute (a custom place)
    std::string ConfigFile; // its bottle.yml
};
// The bottles of folder (<folder>/<name>/bottle.yml), in name order.
std::vector<TBottle> Bottles(const std::string& folder);

struct TSteamApp {
    std::string AppId;
    std::string Prefix;     // <library>/steamapps/compatdata/<appid>/pfx
    std::string ConfigFile; // the libraryfolders.vdf that named the library
};
// Every app with a Proton prefix in the libraries that the
// libraryfolders.vdf files of the Steam roots name (steamapps/ and config/),
// the roots themselves included: the app ids the file lists and those with a
// compatdata folder (games added to Steam by hand).
std::vector<TSteamApp> SteamApps(const std::vector<std::string>& steamRoots);

} // namespace kmfm::platform
