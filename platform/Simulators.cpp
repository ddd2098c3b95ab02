#include "platform/Simulators.h"

#include "platform/AsciiCase.h"
#include "platform/DataDirs.h"
#include "platform/DesktopApps.h"
#include "platform/FlatpakAccess.h"
#include "platform/LauncherFiles.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/WinePaths.h"
#include "platform/WinePrefix.h"
#include "platform/WineRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>
#include <unistd.h>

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

std::string ExtensionOf(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string{} : AsciiLower(name.substr(dot));
}

// The program a registered open command runs: its first quoted part, else
// the text up to ".exe" (Windows reads an unquoted "C:\Program Files\x.exe %1"
// so), else its first word.
std::string ProgramOf(const std::string& command)
{
    std::size_t from = command.find_first_not_of(' ');
    if (from == std::string::npos)
        return {};
    if (command[from] == '"') {
        const std::size_t close = command.find('"', from + 1);
        return command.substr(from + 1, close == std::string::npos ? std::string::npos : close - from - 1);
    }
    const std::string lowered = AsciiLower(command);
    for (std::size_t at = lowered.find(".exe", from); at != std::string::npos; at = lowered.find(".exe", at + 1))
        if (at + 4 == command.size() || command[at + 4] == ' ')
            return command.substr(from, at + 4 - from);
    const std::size_t blank = command.find(' ', from);
    return command.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
}

// The arguments after the program, split as Windows programs split their
// command line (blanks between, quotes group), with %1 and %L given the
// mission's Windows path and %* nothing; the path is added at the end when no
// argument takes it.
std::vector<std::string> ArgumentsOf(const std::string& command, const std::string& windowsFile)
{
    std::size_t pos = command.find_first_not_of(' ');
    if (pos != std::string::npos && command[pos] == '"') {
        const std::size_t close = command.find('"', pos + 1);
        pos = close == std::string::npos ? command.size() : close + 1;
    } else {
        pos = pos == std::string::npos ? command.size() : pos + ProgramOf(command).size();
    }
    std::vector<std::string> args;
    bool fileGiven = false;
    while (pos < command.size()) {
        while (pos < command.size() && command[pos] == ' ')
            ++pos;
        if (pos >= command.size())
            break;
        std::string arg;
        bool quoted = false;
        while (pos < command.size() && (quoted || command[pos] != ' ')) {
            if (command[pos] == '"')
                quoted = !quoted;
            else
                arg += command[pos];
            ++pos;
        }
        if (arg == "%*")
            continue;
        std::string out;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] == '%' && i + 1 < arg.size() && (arg[i + 1] == '1' || arg[i + 1] == 'L' || arg[i + 1] == 'l')) {
                out += windowsFile;
                fileGiven = true;
                ++i;
            } else {
                out += arg[i];
            }
        }
        args.push_back(out);
    }
    if (!fileGiven)
        args.push_back(windowsFile);
    return args;
}

// One Windows command line of arguments, as bottles-cli's --args takes it.
std::string WindowsCommandLine(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= list.size()) {
        std::size_t end = list.find(':', from);
        if (end == std::string::npos)
            end = list.size();
        const std::string folder = end > from ? list.substr(from, end - from) : std::string{"."};
        const std::string candidate = folder + "/" + program;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = end + 1;
    }
    return {};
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
    row.Program = ProgramOf(command);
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

[[noreturn]] void Refuse(const std::string& text, const std::string& command = {})
{
    throw ESimulatorStart(text, command);
}

// A command for the player's terminal: each word quoted for a POSIX shell
// where it needs it.
std::string ShellQuoted(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        if (!word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                    "0123456789-_./=:@%+,") == std::string::npos) {
            line += word;
            continue;
        }
        line += '\'';
        for (const char c : word)
            line += c == '\'' ? std::string{"'\\''"} : std::string{c};
        line += '\'';
    }
    return line;
}

std::string ToolMissing(const std::string& tool, const std::string& what, const std::string& inst)
{
    return tool + ", which starts the simulator of " + inst + ", is not installed: " + what;
}

void CheckSandboxSees(const TInstallation& inst, const std::string& appId, const std::string& mission)
{
    const TFlatpakPlaces places{inst.Home, inst.DataHome, inst.ConfigHome, inst.FlatpakSystem};
    if (!FlatpakInstalled(places, appId))
        Refuse("The Flatpak application " + appId + " is not installed, so the simulator of " + inst.Id +
               " cannot be started. Install it again, or choose another simulator in the Simulator window.");
    if (FlatpakSees(places, appId, mission))
        return;
    const std::string folder = mission.substr(0, mission.rfind('/'));
    const std::string fix = ShellQuoted({"flatpak", "override", "--user", "--filesystem=" + folder, appId});
    Refuse("The mission lies outside what the Flatpak application " + appId +
               " can see, so its simulator could not open it:\n" + mission +
               "\n\nLet it see the mission's folder once, then start again:\n  " + fix,
           fix);
}

std::string NamedInst(const TInstallation& inst)
{
    return inst.Prefix ? "the Wine prefix " + *inst.Prefix : inst.Id;
}

} // namespace

TRegisteredProgram RegisteredProgram(const std::string& prefix, const std::string& extension)
{
    const std::string program = ProgramOf(WineOpenCommand(prefix, extension));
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

TLaunch LaunchCommand(const TInstallation& inst, const std::string& missionPath)
{
    const std::string mission = Real(missionPath);
    if (inst.Launcher == LauncherDesktop) {
        const std::string id = inst.Id.substr(inst.Id.find(':') + 1);
        const auto app = ReadDesktopEntry(inst.DesktopEntry, id);
        if (!app)
            Refuse("The desktop's program " + inst.Program + " can no longer be started: its entry " +
                   inst.DesktopEntry + " is gone or cannot be started.");
        TLaunch launch{ExecArguments(*app, mission), {}};
        if (launch.Argv.empty())
            Refuse("The desktop's program " + inst.Program + " cannot be started: the Exec line of " +
                   inst.DesktopEntry + " cannot be read.");
        return launch;
    }

    if (!inst.Prefix || !IsWinePrefix(*inst.Prefix))
        Refuse("The Wine prefix " + (inst.Prefix ? *inst.Prefix : inst.Id) +
               " no longer exists (no drive_c and system.reg there), so the simulator cannot be started from "
               "it. Choose another simulator in the Simulator window.");
    const std::string& prefix = *inst.Prefix;
    const std::string extension = ExtensionOf(mission);
    const std::string command = WineOpenCommand(prefix, extension);
    if (command.empty())
        Refuse("The Wine prefix " + prefix + " has no program for " + (extension.empty() ? "this type" : extension) +
               " files: its registry names none. Install the simulator there, or choose another simulator in the "
               "Simulator window.");
    const std::string program = ProgramOf(command);
    const std::string onDisk = LinuxPathIn(prefix, program);
    if (onDisk.empty())
        Refuse("The simulator's program " + program + ", which the Wine prefix " + prefix + " registers for " +
               extension +
               " files, is not there: it was moved or deleted. Install the simulator again in that "
               "prefix, or choose another simulator in the Simulator window.");
    std::string part;
    const std::string windowsFile = WindowsPathIn(prefix, mission, &part);
    if (windowsFile.empty())
        Refuse("The Wine prefix " + prefix +
               " has no drive that leads to the mission's folder, so its "
               "simulator cannot open this file:\n" +
               mission);
    if (!WineCanName(part))
        Refuse("Wine cannot open this file:\n" + mission +
               "\n\nWindows does not allow its name or the name of one of its folders: it holds one of the "
               "characters \" * < > ? \\ | or a control character, or ends in a dot or a blank.\n\nRename the "
               "file (or the folder) and start it again.");

    TLaunch launch;
    launch.Env.emplace_back("WINEPREFIX", prefix);
    const auto startUnix = [&](std::vector<std::string> head) {
        head.insert(head.end(), {"start", "/unix", mission});
        return head;
    };
    if (inst.Launcher == LauncherWine) {
        const std::string wine = FindOnPath("wine");
        if (wine.empty())
            Refuse(ToolMissing("Wine", "wine is not on the PATH. Install Wine from your system's packages.",
                               NamedInst(inst)));
        launch.Argv = startUnix({wine});
    } else if (inst.Launcher == LauncherLutris) {
        if (inst.WineBuild.empty())
            Refuse("The Lutris game " + inst.ConfigFile + " names no Wine build (wine: version:), so its prefix " +
                   prefix + " is not started with another Wine. Set its Wine version in Lutris, then start again.");
        const std::string build = inst.WineBuild == "wine" ? FindOnPath("wine") : inst.WineBuild;
        if (build.empty() || ::access(build.c_str(), X_OK) != 0)
            Refuse("The Wine build " + inst.WineBuild + " that the Lutris game " + inst.ConfigFile +
                   " uses is not installed, so its prefix " + prefix +
                   " is not started with another Wine. Install that Wine version in Lutris (Preferences, Runners, "
                   "Wine), or set the game to one that is installed.");
        launch.Argv = startUnix({build});
    } else if (inst.Launcher == LauncherBottles || inst.Launcher == LauncherBottlesFlatpak) {
        // bottles-cli hands --args on as one command line; keep out what a
        // shell on its way would read.
        if (mission.find_first_of("$`") != std::string::npos)
            Refuse("Bottles cannot be given this file:\n" + mission +
                   "\n\nIts name or folder holds $ or `, which Bottles' command line would read as part of a "
                   "command. Rename the file (or the folder) and start it again.");
        const std::vector<std::string> run{
            "run", "-b", inst.Bottle, "-e", onDisk, "-a", WindowsCommandLine(ArgumentsOf(command, windowsFile))};
        if (inst.Launcher == LauncherBottles) {
            const std::string cli = FindOnPath("bottles-cli");
            if (cli.empty())
                Refuse(ToolMissing("Bottles",
                                   "bottles-cli is not on the PATH. Install Bottles, or choose another "
                                   "simulator in the Simulator window.",
                                   "the bottle " + inst.Bottle));
            launch.Argv = {cli};
        } else {
            const std::string flatpak = FindOnPath("flatpak");
            if (flatpak.empty())
                Refuse(ToolMissing("Flatpak", "flatpak is not on the PATH.", "the Flatpak bottle " + inst.Bottle));
            CheckSandboxSees(inst, BottlesFlatpakId, mission);
            launch.Argv = {flatpak, "run", "--command=bottles-cli", BottlesFlatpakId};
        }
        launch.Argv.insert(launch.Argv.end(), run.begin(), run.end());
    } else if (inst.Launcher == LauncherSteam) {
        const std::string launcher = FindOnPath("protontricks-launch");
        if (launcher.empty())
            Refuse("protontricks is not installed. Steam's Proton prefix of app " + inst.AppId +
                   " is started through protontricks-launch, which is not on the PATH: install protontricks "
                   "from your system's packages, then start again.");
        launch.Argv = {launcher, "--appid", inst.AppId, onDisk};
        for (std::string& arg : ArgumentsOf(command, windowsFile))
            launch.Argv.push_back(std::move(arg));
    } else if (inst.Launcher == LauncherFlatpakWine) {
        const std::string flatpak = FindOnPath("flatpak");
        if (flatpak.empty())
            Refuse(ToolMissing("Flatpak", "flatpak is not on the PATH.", NamedInst(inst)));
        CheckSandboxSees(inst, WineFlatpakId, mission);
        launch.Argv = startUnix({flatpak, "run", "--env=WINEPREFIX=" + prefix, WineFlatpakId});
    } else {
        Refuse("The simulator " + inst.Id + " is started by " + inst.Launcher + ", which this program does not know.");
    }
    return launch;
}

} // namespace kmfm::platform
