// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/LauncherFiles.h"

#include "platform/Errors.h"
#include "platform/ProgramPath.h"
#include "platform/Vdf.h"
#include "platform/WinePrefix.h"
#include "platform/Yaml.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace kmfm::platform {

namespace fs = std::filesystem;

namespace {

// A launcher's configuration file is a few kilobytes.
constexpr std::uintmax_t MaxConfigSize = 1 << 20;

std::vector<fs::path> Entries(const std::string& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it{folder, error}, last; !error && it != last; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The file as a YAML mapping; a null node for one that is missing, too
// large, not YAML or not a mapping.
TYamlNode LoadYaml(const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error || size > MaxConfigSize)
        return {};
    std::ifstream in{file, std::ios::binary};
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof())
        return {};
    try {
        TYamlNode document = ParseYaml(text.str());
        return document.Kind == TYamlNode::TKind::Mapping ? document : TYamlNode{};
    } catch (const Exception&) {
        return {};
    }
}

std::string Text(const TYamlNode* map, const char* key)
{
    return map ? map->Text(key) : std::string{};
}

std::string ExpandHome(const std::string& path)
{
    if (path == "~" || path.rfind("~/", 0) == 0)
        return HomeDir() + path.substr(1);
    return path;
}

std::string WineBuildOf(const std::string& version, const std::string& dataHome)
{
    if (version.empty())
        return {};
    if (version == "system")
        return "wine";
    // A version is one folder's name; anything else is not Lutris's.
    if (version.find('/') != std::string::npos || version == "." || version == "..")
        return {};
    return dataHome + "/lutris/runners/wine/" + version + "/bin/wine";
}

bool Numeric(const std::string& text)
{
    return !text.empty() && text.size() <= 20 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Real(const std::string& path)
{
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    return error ? path : real.string();
}

} // namespace

std::vector<TLutrisGame> LutrisGames(const std::vector<std::string>& folders, const std::string& configHome,
                                     const std::string& dataHome)
{
    // The Wine runner's own version, for games that name none.
    const TYamlNode runner = LoadYaml(configHome + "/lutris/runners/wine.yml");
    const std::string runnerVersion = Text(runner.Find("wine"), "version");
    std::vector<TLutrisGame> games;
    for (const std::string& folder : folders) {
        for (const fs::path& file : Entries(folder)) {
            const std::string ext = file.extension().string();
            if (ext != ".yml" && ext != ".yaml")
                continue;
            const TYamlNode document = LoadYaml(file);
            if (document.Kind != TYamlNode::TKind::Mapping)
                continue;
            // Games of other runners (Linux, DOSBox, ...) have no prefix of Wine's.
            if (const std::string name = document.Text("runner"); !name.empty() && name != "wine")
                continue;
            const std::string prefix = Text(document.Find("game"), "prefix");
            if (prefix.empty())
                continue;
            std::string version = Text(document.Find("wine"), "version");
            if (version.empty())
                version = runnerVersion;
            games.push_back({file.stem().string(), file.string(), ExpandHome(prefix), WineBuildOf(version, dataHome)});
        }
    }
    return games;
}

std::vector<TBottle> Bottles(const std::string& folder)
{
    std::vector<TBottle> bottles;
    for (const fs::path& place : Entries(folder)) {
        const fs::path file = place / "bottle.yml";
        const TYamlNode document = LoadYaml(file);
        if (document.Kind != TYamlNode::TKind::Mapping)
            continue;
        std::string name = document.Text("Name");
        if (name.empty())
            name = place.filename().string();
        const std::string path = document.Text("Path");
        bottles.push_back({name, !path.empty() && path.front() == '/' ? path : place.string(), file.string()});
    }
    return bottles;
}

std::vector<TSteamApp> SteamApps(const std::vector<std::string>& steamRoots)
{
    struct TLibrary {
        std::string Folder;
        std::vector<std::string> AppIds;
        std::string ConfigFile;
    };
    std::vector<TLibrary> libraries;
    std::set<std::string> rootsSeen;
    for (const std::string& root : steamRoots) {
        std::error_code error;
        if (!fs::is_directory(root, error) || !rootsSeen.insert(Real(root)).second)
            continue;
        libraries.push_back({root, {}, {}});
        for (const char* where : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"}) {
            const std::string file = root + where;
            if (!fs::exists(file, error))
                continue;
            TVdfNode document;
            try {
                document = ReadVdfFile(file);
            } catch (const Exception&) {
                continue;
            }
            const TVdfNode* list = document.Find("libraryfolders");
            if (!list || !list->Block)
                continue;
            for (const auto& [key, entry] : list->Children) {
                if (!Numeric(key))
                    continue;
                TLibrary library{{}, {}, file};
                if (entry.Block) {
                    if (const TVdfNode* path = entry.Find("path"); path && !path->Block)
                        library.Folder = path->Value;
                    if (const TVdfNode* apps = entry.Find("apps"); apps && apps->Block)
                        for (const auto& [appId, size] : apps->Children)
                            if (Numeric(appId))
                                library.AppIds.push_back(appId);
                } else {
                    library.Folder = entry.Value; // the older file: "1" "/path"
                }
                if (!library.Folder.empty() && library.Folder.front() == '/')
                    libraries.push_back(std::move(library));
            }
        }
    }
    std::vector<TSteamApp> apps;
    std::set<std::string> librariesSeen;
    std::set<std::string> prefixesSeen;
    // A library named by a file comes after the bare root: keep the file's
    // name with it, so the root's own entry is read last.
    std::stable_sort(libraries.begin(), libraries.end(), [](const TLibrary& a, const TLibrary& b) {
        return !a.ConfigFile.empty() && b.ConfigFile.empty();
    });
    for (TLibrary& library : libraries) {
        if (!librariesSeen.insert(Real(library.Folder)).second)
            continue;
        const std::string compat = library.Folder + "/steamapps/compatdata";
        for (const fs::path& entry : Entries(compat))
            if (Numeric(entry.filename().string()))
                library.AppIds.push_back(entry.filename().string());
        for (const std::string& appId : library.AppIds) {
            const std::string prefix = compat + "/" + appId + "/pfx";
            if (!IsWinePrefix(prefix) || !prefixesSeen.insert(Real(prefix)).second)
                continue;
            apps.push_back({appId, prefix, library.ConfigFile});
        }
    }
    return apps;
}

} // namespace kmfm::platform
