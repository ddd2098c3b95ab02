// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/WinePrefix.h"

#include "platform/ProgramPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kmfm::platform {

namespace fs = std::filesystem;

namespace {

// The real place of path; for a name that does not exist (a file deleted
// after the scan), the real place of the folders that do, with the rest
// appended.
fs::path RealPlace(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return {};
    fs::path real = fs::weakly_canonical(absolute, error);
    return error ? fs::path{} : real;
}

} // namespace

std::string PlayerWinePrefix()
{
    // Wine refuses a relative WINEPREFIX ("not an absolute path"), so such a
    // value is no prefix of the player's: Wine's own default holds.
    std::string prefix;
    if (const char* fromEnv = std::getenv("WINEPREFIX"); fromEnv && *fromEnv == PathDelim)
        prefix = fromEnv;
    else
        prefix = HomeDir() + PathDelim + ".wine";
    return ExcludeTrailingPathDelimiter(prefix);
}

bool IsWinePrefix(const std::string& folder)
{
    std::error_code error;
    const fs::path root{folder};
    return fs::is_directory(root / "drive_c", error) && fs::is_regular_file(root / "system.reg", error);
}

std::string WinePrefixOf(const std::string& path)
{
    if (path.empty())
        return {};
    fs::path folder = RealPlace(path);
    while (!folder.empty()) {
        if (IsWinePrefix(folder.string()))
            return folder.string();
        if (folder == folder.root_path())
            break;
        folder = folder.parent_path();
    }
    return {};
}

bool InPlayerWinePrefix(const std::string& file)
{
    const std::string player = PlayerWinePrefix();
    // Wine refuses a WINEPREFIX that is not an absolute path.
    if (player.empty() || player.front() != PathDelim || !IsWinePrefix(player))
        return false;
    std::error_code error;
    const fs::path realPlayer = fs::canonical(player, error);
    if (error)
        return false;
    const std::string holder = WinePrefixOf(file);
    return !holder.empty() && fs::path{holder} == realPlayer;
}

std::vector<TWineDrive> WineDrives(const std::string& prefix)
{
    std::vector<TWineDrive> drives;
    const fs::path devices = fs::path{prefix} / "dosdevices";
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const fs::path entry = devices / std::string{letter, ':'};
        std::error_code error;
        if (!fs::is_directory(entry, error)) // follows the link: a broken one is no folder
            continue;
        fs::path folder = entry;
        if (fs::is_symlink(entry, error)) {
            const fs::path target = fs::read_symlink(entry, error);
            if (error)
                continue;
            folder = target.is_absolute() ? target : devices / target;
        }
        drives.push_back(
            {static_cast<char>(letter - 'a' + 'A'), ExcludeTrailingPathDelimiter(folder.lexically_normal().string())});
    }
    return drives;
}

} // namespace kmfm::platform
