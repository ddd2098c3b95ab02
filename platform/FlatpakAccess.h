// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What a Flatpak application's sandbox sees of the player's files: its own
// data folder, plus the filesystems its metadata grants, as the installation's
// and the player's overrides change them (flatpak override, Flatseal).
#include <string>
#include <vector>

namespace kmfm::platform {

struct TFlatpakPlaces {
    std::string Home;
    std::string DataHome;      // the user installation is <DataHome>/flatpak
    std::string ConfigHome;    // user-dirs.dirs, for xdg-download and the like
    std::string SystemFlatpak; // /var/lib/flatpak
};

// Whether appId is installed, for the player or for the system.
bool FlatpakInstalled(const TFlatpakPlaces& places, const std::string& appId);

// The folders the sandbox of appId sees, as real paths: ~/.var/app/<appId>
// and every filesystem granted and not taken away again ("!home").
std::vector<std::string> FlatpakVisibleFolders(const TFlatpakPlaces& places, const std::string& appId);

// Whether realPath lies in one of those folders.
bool FlatpakSees(const TFlatpakPlaces& places, const std::string& appId, const std::string& realPath);

} // namespace kmfm::platform
