// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Simulators.h"

#include "platform/DataDirs.h"
#include "platform/DesktopApps.h"
#include "platform/LauncherFiles.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/WineCommand.h"
#include "platform/WinePaths.h"
#include "platform/WinePrefix.h"
#include "platform/WineRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace kmfm::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* MissionExtension = ".mis";
constexpr const char* BottlesFlatpakId = "com.usebottles.bottles";
constexpr const char* WineFlatpakId = "org.winehq.Wine";
// How deep a mission folder's tree is searched for prefixes that came with
// the files: a pack holds its prefix near its top, and a deep search of a
// large tree would hold up the window.
constexpr int CameWithFilesDepth = 2;
constexpr int CameWithFilesEntries = 4000;

std::string Real(const std::string& path)
{
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    return error ? path : real.string();
}

std::optional<TInstallation> PrefixRow(const std::string& launcher, const std::string& id, const std::string& prefix)
{
    if (prefix.empty() || !IsWinePrefix(prefix))
        return std::nullopt;
    const std::string command = WineOpenCommand(prefix, MissionExtension);
    if (command.empty())
        return std::nullopt;
    TInstallation row;
    row.Id = id;
    row.Launcher = launcher;
    row.Prefix = ExcludeTrailingPathDelimiter(prefix);
    row.Program = WineCommandProgram(command);
    row.ProgramOnDisk = LinuxPathIn(prefix, row.Program);
    return row;
}

class TRows {
public:
    // False, adding nothing, when the prefix is listed already.
    bool Add(std::optional<TInstallation> row, const TSearchPlaces& places)
    {
        // simulator.ini keeps the Id on one line.
        if (!row || LineBreakIn(row->Id))
            return false;
        if (row->Prefix && !seen_.insert(Real(*row->Prefix)).second)
            return false;
        row->Home = places.Home;
        row->DataHome = places.DataHome;
        row->ConfigHome = places.ConfigHome;
        row->FlatpakSystem = places.FlatpakSystem;
        rows_.push_back(std::move(*row));
        return true;
    }
    bool Listed(const std::string& prefix) const { return seen_.count(Real(prefix)) != 0; }
    std::vector<TInstallation>& Rows() { return rows_; }

private:
    std::set<std::string> seen_;
    std::vector<TInstallation> rows_;
};

std::vector<std::string> LutrisGameFolders(const TSearchPlaces& p)
{
    return {p.ConfigHome + "/lutris/games", p.DataHome + "/lutris/games"};
}
std::string BottlesFolder(const TSearchPlaces& p)
{
    return p.DataHome + "/bottles/bottles";
}
std::string FlatpakBottlesFolder(const TSearchPlaces& p)
{
    return p.Home + "/.var/app/" + BottlesFlatpakId + "/data/bottles/bottles";
}
std::string FlatpakWinePrefix(const TSearchPlaces& p)
{
    return p.Home + "/.var/app/" + WineFlatpakId + "/data/wine";
}
std::vector<std::string> SteamRoots(const TSearchPlaces& p)
{
    return {p.DataHome + "/Steam", p.Home + "/.local/share/Steam", p.Home + "/.steam/steam"};
}

void AddLutris(TRows& rows, const TSearchPlaces& places)
{
    for (const TLutrisGame& game : LutrisGames(LutrisGameFolders(places), places.ConfigHome, places.DataHome)) {
        auto row = PrefixRow(LauncherLutris, std::string{LauncherLutris} + ":" + game.ConfigName, game.Prefix);
        if (!row)
            continue;
        row->WineBuild = game.WineBuild;
        row->ConfigFile = game.ConfigFile;
        rows.Add(std::move(row), places);
    }
}

void AddBottles(TRows& rows, const TSearchPlaces& places, const std::string& folder, const char* launcher)
{
    for (const TBottle& bottle : Bottles(folder)) {
        auto row = PrefixRow(launcher, std::string{launcher} + ":" + bottle.Name, bottle.Prefix);
        if (!row)
            continue;
        row->Bottle = bottle.Name;
        row->ConfigFile = bottle.ConfigFile;
        rows.Add(std::move(row), places);
    }
}

void AddSteam(TRows& rows, const TSearchPlaces& places)
{
    for (const TSteamApp& app : SteamApps(SteamRoots(places))) {
        auto row = PrefixRow(LauncherSteam, std::string{LauncherSteam} + ":" + app.AppId, app.Prefix);
        if (!row)
            continue;
        row->AppId = app.AppId;
        row->ConfigFile = app.ConfigFile;
        rows.Add(std::move(row), places);
    }
}

// Prefixes in the mission folder's tree or beside it, when no launcher and no
// setting of the player's names them; then the one that holds it.
void AddCameWithFiles(TRows& rows, const TSearchPlaces& places)
{
    if (places.MissionFolder.empty())
        return;
    const std::string folder = Real(ExcludeTrailingPathDelimiter(places.MissionFolder));
    std::vector<std::string> found;
    std::error_code error;
    int entries = 0;
    const auto look = [&](const fs::path& top, int depth) {
        for (fs::recursive_directory_iterator it{top, fs::directory_options::skip_permission_denied, error}, last;
             !error && it != last && entries < CameWithFilesEntries; it.increment(error)) {
            ++entries;
            if (it.depth() >= depth)
                it.disable_recursion_pending();
            std::error_code kind;
            if (!it->is_directory(kind) || it->is_symlink(kind))
                continue;
            if (IsWinePrefix(it->path().string())) {
                found.push_back(it->path().string());
                it.disable_recursion_pending(); // a prefix's own drive_c is no pack
            }
        }
        error.clear();
    };
    if (IsWinePrefix(folder))
        found.push_back(folder);
    look(folder, CameWithFilesDepth);
    const fs::path parent = fs::path{folder}.parent_path();
    if (!parent.empty() && parent != fs::path{folder})
        look(parent, 0);
    for (const std::string& prefix : found) {
        if (rows.Listed(prefix))
            continue;
        auto row = PrefixRow(LauncherWine, std::string{LauncherWine} + ":" + Real(prefix), Real(prefix));
        if (!row)
            continue;
        row->CameWithFiles = true;
        rows.Add(std::move(row), places);
    }
    if (const std::string holder = WinePrefixOf(folder); !holder.empty() && !rows.Listed(holder))
        rows.Add(PrefixRow(LauncherWine, std::string{LauncherWine} + ":" + holder, holder), places);
}

std::optional<TInstallation> DesktopRow()
{
    const auto app = DefaultApplicationFor(MimeTypeOfName(std::string{"mission"} + MissionExtension));
    if (!app)
        return std::nullopt;
    TInstallation row;
    row.Id = std::string{LauncherDesktop} + ":" + app->Id;
    row.Launcher = LauncherDesktop;
    row.Program = app->Name.empty() ? app->Id : app->Name;
    row.DesktopEntry = app->Path;
    return row;
}

} // namespace

TRegisteredProgram RegisteredProgram(const std::string& prefix, const std::string& extension)
{
    const std::string program = WineCommandProgram(WineOpenCommand(prefix, extension));
    return {program, program.empty() ? std::string{} : LinuxPathIn(prefix, program)};
}

TSearchPlaces SearchPlacesFromEnvironment(const std::string& missionFolder)
{
    TSearchPlaces places;
    places.Home = HomeDir();
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    places.DataHome =
        dataHome && *dataHome == '/' ? ExcludeTrailingPathDelimiter(dataHome) : places.Home + "/.local/share";
    places.ConfigHome = ConfigHome();
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix == '/')
        places.WinePrefixEnv = ExcludeTrailingPathDelimiter(prefix);
    places.MissionFolder = missionFolder;
    return places;
}

std::vector<TInstallation> FindInstallations(const TSearchPlaces& places)
{
    // The launchers' rows first, so that WINEPREFIX or ~/.wine naming a
    // launcher's prefix lists that prefix under its launcher.
    TRows launchers;
    AddLutris(launchers, places);
    AddBottles(launchers, places, BottlesFolder(places), LauncherBottles);
    AddBottles(launchers, places, FlatpakBottlesFolder(places), LauncherBottlesFlatpak);
    AddSteam(launchers, places);
    launchers.Add(PrefixRow(LauncherFlatpakWine, LauncherFlatpakWine, FlatpakWinePrefix(places)), places);

    TRows rows;
    const auto own = [&](const std::string& prefix) {
        if (prefix.empty())
            return;
        for (const TInstallation& row : launchers.Rows())
            if (Real(*row.Prefix) == Real(prefix)) {
                rows.Add(row, places);
                return;
            }
        rows.Add(PrefixRow(LauncherWine, std::string{LauncherWine} + ":" + prefix, prefix), places);
    };
    own(places.WinePrefixEnv);
    rows.Add(DesktopRow(), places);
    own(places.Home + "/.wine");
    for (const TInstallation& row : launchers.Rows())
        rows.Add(row, places);
    AddCameWithFiles(rows, places);
    return std::move(rows.Rows());
}

std::vector<std::string> SearchedPlaces(const TSearchPlaces& places)
{
    std::vector<std::string> where;
    if (!places.WinePrefixEnv.empty())
        where.push_back(places.WinePrefixEnv + " (WINEPREFIX)");
    where.push_back("the desktop's program for " + std::string{MissionExtension} + " files");
    where.push_back(places.Home + "/.wine");
    for (const std::string& folder : LutrisGameFolders(places))
        where.push_back(folder + " (Lutris)");
    where.push_back(BottlesFolder(places) + " (Bottles)");
    where.push_back(FlatpakBottlesFolder(places) + " (Bottles, Flatpak)");
    std::set<std::string> roots;
    for (const std::string& root : SteamRoots(places))
        if (roots.insert(root).second)
            where.push_back(root + "/steamapps/libraryfolders.vdf (Steam)");
    where.push_back(FlatpakWinePrefix(places) + " (Wine, Flatpak)");
    if (!places.MissionFolder.empty())
        where.push_back(ExcludeTrailingPathDelimiter(places.MissionFolder) +
                        " (the mission folder: prefixes in it, two folders deep, and beside it)");
    return where;
}

} // namespace kmfm::platform
