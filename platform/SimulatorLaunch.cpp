// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Simulators.h"

#include "platform/AsciiCase.h"
#include "platform/DesktopApps.h"
#include "platform/FlatpakAccess.h"
#include "platform/WineCommand.h"
#include "platform/WinePaths.h"
#include "platform/WinePrefix.h"
#include "platform/WineRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace kmfm::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* BottlesFlatpakId = "com.usebottles.bottles";
constexpr const char* WineFlatpakId = "org.winehq.Wine";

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
        std::string candidate = folder + "/" + program;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = end + 1;
    }
    return {};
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
    const std::string program = WineCommandProgram(command);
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
        const std::vector<std::string> run{"run",
                                           "-b",
                                           inst.Bottle,
                                           "-e",
                                           onDisk,
                                           "-a",
                                           WindowsCommandLine(WineCommandArguments(command, windowsFile))};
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
        for (std::string& arg : WineCommandArguments(command, windowsFile))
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
