// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/FlatpakAccess.h"

#include "platform/Profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kmfm::platform {

namespace fs = std::filesystem;

namespace {

std::string MetadataOf(const std::string& installation, const std::string& appId)
{
    return installation + "/app/" + appId + "/current/active/metadata";
}

// A folder of the player's from user-dirs.dirs (XDG_DOWNLOAD_DIR="$HOME/x"),
// else its usual name under home.
std::string UserDir(const TFlatpakPlaces& places, const std::string& key, const std::string& fallback)
{
    std::ifstream in{places.ConfigHome + "/user-dirs.dirs"};
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = places.Home + value.substr(5);
        if (!value.empty() && value.front() == '/')
            return value;
    }
    return places.Home + "/" + fallback;
}

// The folder one filesystems= entry names ("home", "xdg-download/Games",
// "~/Games", "/mnt/disk"), its ":ro"/":rw"/":create" dropped; "" for one
// that grants no folder of the player's (host-etc, xdg-run/...).
std::string FolderOf(const TFlatpakPlaces& places, std::string entry)
{
    if (const std::size_t colon = entry.rfind(':'); colon != std::string::npos)
        entry.erase(colon);
    if (entry == "host" || entry == "host-os")
        return entry == "host" ? "/" : std::string{};
    if (entry.rfind("~/", 0) == 0)
        return places.Home + entry.substr(1);
    if (!entry.empty() && entry.front() == '/')
        return entry;
    const std::size_t slash = entry.find('/');
    const std::string base = entry.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string{} : entry.substr(slash);
    struct TXdg {
        const char* Name;
        const char* Key;
        const char* Fallback;
    };
    static const TXdg xdg[] = {
        {"xdg-desktop", "XDG_DESKTOP_DIR", "Desktop"},       {"xdg-documents", "XDG_DOCUMENTS_DIR", "Documents"},
        {"xdg-download", "XDG_DOWNLOAD_DIR", "Downloads"},   {"xdg-music", "XDG_MUSIC_DIR", "Music"},
        {"xdg-pictures", "XDG_PICTURES_DIR", "Pictures"},    {"xdg-public-share", "XDG_PUBLICSHARE_DIR", "Public"},
        {"xdg-templates", "XDG_TEMPLATES_DIR", "Templates"}, {"xdg-videos", "XDG_VIDEOS_DIR", "Videos"},
    };
    if (base == "home")
        return places.Home + rest;
    if (base == "xdg-data")
        return places.DataHome + rest;
    if (base == "xdg-config")
        return places.ConfigHome + rest;
    if (base == "xdg-cache")
        return places.Home + "/.cache" + rest;
    for (const TXdg& dir : xdg)
        if (base == dir.Name)
            return UserDir(places, dir.Key, dir.Fallback) + rest;
    return {};
}

std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= list.size()) {
        std::size_t end = list.find(';', from);
        if (end == std::string::npos)
            end = list.size();
        if (end > from)
            parts.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

std::string Real(const std::string& path)
{
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    return error ? path : real.string();
}

bool Under(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return true;
    return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

bool FlatpakInstalled(const TFlatpakPlaces& places, const std::string& appId)
{
    return FileExists(MetadataOf(places.DataHome + "/flatpak", appId)) ||
           FileExists(MetadataOf(places.SystemFlatpak, appId));
}

std::vector<std::string> FlatpakVisibleFolders(const TFlatpakPlaces& places, const std::string& appId)
{
    // The app's metadata first, then the installation's overrides, then the
    // player's: a later "!entry" takes an earlier grant away.
    std::vector<std::string> files;
    const std::string user = places.DataHome + "/flatpak";
    files.push_back(FileExists(MetadataOf(user, appId)) ? MetadataOf(user, appId)
                                                        : MetadataOf(places.SystemFlatpak, appId));
    files.push_back(places.SystemFlatpak + "/overrides/global");
    files.push_back(places.SystemFlatpak + "/overrides/" + appId);
    files.push_back(user + "/overrides/global");
    files.push_back(user + "/overrides/" + appId);
    std::vector<std::string> granted;
    for (const std::string& file : files) {
        for (std::string entry : Split(GetPrivateProfileString("Context", "filesystems", "", file))) {
            const bool removed = entry.front() == '!';
            if (removed)
                entry.erase(0, 1);
            const std::string folder = FolderOf(places, entry);
            if (folder.empty())
                continue;
            const std::string real = Real(folder);
            granted.erase(std::remove(granted.begin(), granted.end(), real), granted.end());
            if (!removed)
                granted.push_back(real);
        }
    }
    granted.insert(granted.begin(), Real(places.Home + "/.var/app/" + appId));
    return granted;
}

bool FlatpakSees(const TFlatpakPlaces& places, const std::string& appId, const std::string& realPath)
{
    const std::string path = Real(realPath);
    for (const std::string& folder : FlatpakVisibleFolders(places, appId))
        if (Under(path, folder))
            return true;
    return false;
}

} // namespace kmfm::platform
