// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The player's Wine prefix: where the simulator, its missions and the
// program registered for its files live on Linux.
#include <string>
#include <vector>

namespace kmfm::platform {

// WINEPREFIX when it is an absolute path, else ~/.wine (a relative value,
// which Wine refuses, counts as unset); no final separator. The folder need
// not exist.
std::string PlayerWinePrefix();

// A Wine prefix is a folder that holds drive_c and system.reg.
bool IsWinePrefix(const std::string& folder);

// The Wine prefix that holds path: the nearest folder at or above the place
// where path really is (symbolic links resolved, path itself included) that
// is a prefix, as a real path. Empty when no prefix holds it.
std::string WinePrefixOf(const std::string& path);

// Whether file really lies in the player's own prefix: the nearest prefix
// above its real place is the player's prefix, itself taken at its real place.
// So a link from elsewhere into the prefix counts, a link that leads out of it
// (its z: drive, say) does not, and neither does a prefix nested inside it:
// only the player's own registry may choose the program that runs. False when
// the player's prefix is not an absolute path, which Wine refuses.
bool InPlayerWinePrefix(const std::string& file);

// One drive letter of a prefix, from its dosdevices folder.
struct TWineDrive {
    char letter{};      // upper case, as Windows shows it
    std::string folder; // where the drive leads: c: -> <prefix>/drive_c, z: -> /
};

// The drives of prefix in letter order. A relative link is taken from the
// dosdevices folder, without resolving further links, so c: reads as
// <prefix>/drive_c; a link that leads to no folder is left out.
std::vector<TWineDrive> WineDrives(const std::string& prefix);

} // namespace kmfm::platform
