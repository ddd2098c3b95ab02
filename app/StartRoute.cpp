// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "app/StartRoute.h"
#include "platform/CompilerWarnings.h"

#include "app/SimulatorChoice.h"
#include "platform/ProgramPath.h"
#include "platform/WinePrefix.h"
#include "platform/WineRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kmfm {

namespace fs = std::filesystem;
using platform::TDesktopApp;
using platform::TInstallation;

namespace {

std::string RealPlace(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    return error ? path : real.string();
}

std::string ExtensionOf(const std::string& fileName)
{
    const std::string name = fileName.substr(fileName.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::string TypeWords(const std::string& fileName)
{
    const std::string ext = ExtensionOf(fileName);
    return ext.empty() ? std::string{"this type"} : ext + " files";
}

constexpr const char* ChooseAdvice = "Choose the simulator in the Simulator window (the button below, or "
                                     "\"Simulator...\" in the list's menu); Start uses it from then on.";

// The installation that owns prefix: a launcher's row before a plain Wine
// one, so a launcher's prefix is started the launcher's way.
const TInstallation* InstallationOf(const std::vector<TInstallation>& installations, const std::string& prefix)
{
    const std::string real = RealPlace(prefix);
    const TInstallation* found = nullptr;
    for (const TInstallation& inst : installations) {
        if (!inst.Prefix || RealPlace(*inst.Prefix) != real)
            continue;
        if (inst.Launcher != platform::LauncherWine)
            return &inst;
        if (!found)
            found = &inst;
    }
    return found;
}

const TInstallation* InstallationById(const std::vector<TInstallation>& installations, const std::string& id)
{
    for (const TInstallation& inst : installations)
        if (inst.Id == id)
            return &inst;
    return nullptr;
}

std::string LauncherWords(const TInstallation& inst)
{
    const std::string& l = inst.Launcher;
    if (l == platform::LauncherLutris)
        return "Lutris";
    if (l == platform::LauncherBottles)
        return "Bottles";
    if (l == platform::LauncherBottlesFlatpak)
        return "Bottles (Flatpak)";
    if (l == platform::LauncherSteam)
        return "Steam's Proton";
    if (l == platform::LauncherFlatpakWine)
        return "Wine (Flatpak)";
    if (l == platform::LauncherDesktop)
        return "the desktop";
    return "Wine";
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TStartPlan Refusal(const TStartFacts& facts, std::string text, bool offerSimulator, std::string command = {})
{
    TStartPlan plan;
    plan.Kind = TStartPlan::TKind::Refuse;
    plan.Message = {facts.File, std::move(text), std::move(command), offerSimulator, false};
    return plan;
}

std::string WineCannotNameText(const std::string& file)
{
    return "Wine cannot open this file:\n" + file +
           "\n\nWindows does not allow its name or the name of one of its folders: it holds one of the "
           "characters \" * < > ? \\ | or a control character, or ends in a dot or a blank.\n\nRename the file "
           "(or the folder) and start it again.";
}

// The part of real that Windows names inside prefix: under drive_c, or the
// whole path on the z: drive.
std::string WindowsPart(const std::string& prefix, const std::string& real)
{
    const std::string drive = RealPlace(prefix) + "/drive_c/";
    return real.rfind(drive, 0) == 0 ? real.substr(drive.size()) : real;
}

// Whether program (a name looked for on PATH, or a path) is there to run.
bool ProgramThere(const std::string& program)
{
    std::error_code error;
    if (program.find('/') != std::string::npos)
        return fs::is_regular_file(program, error);
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t from = 0;
    while (from <= folders.size()) {
        std::size_t end = folders.find(':', from);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(from, end - from) + "/" + program;
        if (fs::is_regular_file(candidate, error))
            return true;
        from = end + 1;
    }
    return false;
}

// Plain Wine in a prefix of the player's: "wine start /unix <file>", Wine
// told the prefix whatever the environment says, once the program its
// registry names is there.
TStartPlan PlainWine(const TStartFacts& facts, const std::string& prefix, const std::string& why)
{
    const std::string head = "This file was not started:\n" + facts.File + "\n\n";
    if (!platform::IsWinePrefix(prefix))
        return Refusal(facts,
                       head + "The Wine prefix " + prefix + " (" + why +
                           ") does not exist: there is no drive_c and system.reg there.\n\n" + ChooseAdvice,
                       true);
    if (platform::WineOpenCommand(prefix, ExtensionOf(facts.File)).empty())
        return Refusal(facts,
                       head + "The Wine prefix " + prefix + " (" + why + ") registers no program for " +
                           TypeWords(facts.File) +
                           ": its registry names none.\n\nInstall the simulator "
                           "there, or " +
                           ChooseAdvice,
                       true);
    const platform::TRegisteredProgram registered = platform::RegisteredProgram(prefix, ExtensionOf(facts.File));
    if (!registered.Program.empty() && registered.ProgramOnDisk.empty())
        return Refusal(facts,
                       head + "The program the Wine prefix " + prefix + " registers for " + TypeWords(facts.File) +
                           ", " + registered.Program +
                           ", is not there any more.\n\nInstall the simulator again, or choose another "
                           "in the Simulator window.",
                       true);
    if (!platform::WineCanName(WindowsPart(prefix, facts.RealFile)))
        return Refusal(facts, WineCannotNameText(facts.File), false);
    if (!ProgramThere("wine"))
        return Refusal(facts,
                       head + "The simulator is registered in the Wine prefix " + prefix + " (" + why +
                           "), but Wine is not installed: wine is not on the PATH.\n\nInstall Wine with "
                           "your distribution's package manager, then start the file again.",
                       false);
    TStartPlan plan;
    plan.Kind = TStartPlan::TKind::Run;
    plan.Argv = {"wine", "start", "/unix", facts.RealFile};
    plan.Env = {"WINEPREFIX=" + prefix};
    plan.Route = platform::LauncherWine;
    plan.ProgramName = !registered.Program.empty() ? BaseName(registered.Program) : std::string{"Wine"};
    return plan;
}

// Starts an installation through its launcher's own command.
TStartPlan RunInstallation(const TStartFacts& facts, const TInstallation& inst, const std::string& why)
{
    if (inst.Launcher == platform::LauncherDesktop) {
        const std::string id = inst.Id.substr(inst.Id.find(':') + 1);
        if (const auto app = platform::DesktopEntryById(id)) {
            TStartPlan plan;
            plan.Kind = TStartPlan::TKind::Run;
            plan.Argv = platform::ExecArguments(*app, facts.RealFile);
            plan.Route = platform::LauncherDesktop;
            plan.ProgramName = app->Name.empty() ? app->Id : app->Name;
            if (!plan.Argv.empty())
                return plan;
        }
        return Refusal(facts,
                       "The simulator chosen in the Simulator window, the desktop's program " + id +
                           ", is no longer installed, so this file was not started:\n" + facts.File + "\n\n" +
                           ChooseAdvice,
                       true);
    }
    if (inst.Launcher == platform::LauncherWine && inst.Prefix)
        return PlainWine(facts, *inst.Prefix, why);
    try {
        const platform::TLaunch launch = platform::LaunchCommand(inst, facts.RealFile);
        TStartPlan plan;
        plan.Kind = TStartPlan::TKind::Run;
        plan.Argv = launch.Argv;
        for (const auto& [name, value] : launch.Env)
            plan.Env.push_back(name + "=" + value);
        plan.Route = inst.Launcher;
        plan.ProgramName = inst.Program.empty() ? LauncherWords(inst) : BaseName(inst.Program);
        return plan;
    } catch (const platform::ESimulatorStart& error) {
        return Refusal(facts, std::string{error.what()} + "\n\n(" + why + ")", true, error.Command());
    }
}

// Wine's own association on the desktop: "env WINEPREFIX=P wine start
// /ProgIDOpen <ProgId> %f". nullopt when it may run; otherwise why it may
// not, and whether that only passes it over (a prefix that is gone: Wine
// would build a new one there).
struct TAssociationCheck {
    std::string Text;
    bool PassOver{};
};
std::optional<TAssociationCheck> CheckWineAssociation(const TStartFacts& facts, const TDesktopApp& app)
{
    const std::string name = app.Name.empty() ? app.Id : app.Name;
    const std::string prefix = platform::EntryWinePrefix(app).value_or(facts.HomePrefix);
    if (prefix.empty() || prefix.front() != '/' || !platform::IsWinePrefix(prefix))
        return TAssociationCheck{"The desktop's program for " + TypeWords(facts.File) + ", " + name + " (" + app.Path +
                                     "), was passed over: the Wine prefix it names, " + prefix +
                                     ", is missing or is not a Wine prefix (no drive_c and system.reg there), "
                                     "and Wine would build a new, empty one there.",
                                 true};
    if (!platform::WineCanName(WindowsPart(prefix, facts.RealFile)))
        return TAssociationCheck{WineCannotNameText(facts.File), false};
    if (const platform::TRegisteredProgram registered = platform::RegisteredProgram(prefix, ExtensionOf(facts.File));
        !registered.Program.empty() && registered.ProgramOnDisk.empty())
        return TAssociationCheck{"The simulator could not be started for this file:\n" + facts.File +
                                     "\n\nThe desktop's program for " + TypeWords(facts.File) + ", " + name +
                                     ", starts " + registered.Program + " in the Wine prefix " + prefix +
                                     ", and that program is not there any more.\n\nInstall the simulator "
                                     "again, or choose another in the Simulator window.",
                                 false};
    // Run as written, the entry would only fail with env's "not found".
    if (const auto wine = platform::EntryWineProgram(app); wine && !ProgramThere(*wine))
        return TAssociationCheck{"The simulator could not be started for this file:\n" + facts.File +
                                     "\n\nThe desktop's program for " + TypeWords(facts.File) + ", " + name +
                                     ", starts it with Wine in the Wine prefix " + prefix +
                                     ", but Wine is not installed: " + *wine +
                                     (wine->find('/') != std::string::npos ? " is not there" : " is not on the PATH") +
                                     ".\n\nInstall Wine with your distribution's package manager, then start "
                                     "the file again.",
                                 false};
    return std::nullopt;
}

TStartPlan RunDesktopApp(const TStartFacts& facts, const TDesktopApp& app)
{
    TStartPlan plan;
    plan.Argv = platform::ExecArguments(app, facts.RealFile);
    plan.ProgramName = app.Name.empty() ? app.Id : app.Name;
    plan.Route = platform::LauncherDesktop;
    if (plan.Argv.empty())
        return Refusal(facts,
                       "The desktop's program for " + TypeWords(facts.File) + ", " + plan.ProgramName + " (" +
                           app.Path +
                           "), cannot be started: the Exec line of its entry cannot be read (a quote "
                           "is not closed).\n\nSet another program for " +
                           TypeWords(facts.File) +
                           " in your desktop's settings, or choose the simulator in the Simulator window.",
                       true);
    plan.Kind = TStartPlan::TKind::Run;
    return plan;
}

// A mission inside a prefix that is not the player's: that prefix's
// registry came from elsewhere and does not choose what runs.
TStartPlan OtherPrefixRefusal(const TStartFacts& facts, const std::string& holder)
{
    const TInstallation* inst = InstallationOf(facts.Installations, holder);
    const std::string head = "This file was not started:\n" + facts.File + "\n\n";
    if (inst && inst->CameWithFiles)
        return Refusal(facts,
                       head + "It lies in the Wine prefix " + holder +
                           ", which came with the files (it lies in or beside the mission folder): the "
                           "programs it registers are not started unless you choose it.\n\nIf you trust it, "
                           "choose it in the Simulator window.",
                       true);
    if (inst && inst->Launcher != platform::LauncherWine)
        return Refusal(facts,
                       head + "It lies in the prefix " + holder + ", which " + LauncherWords(*inst) +
                           " made. It is started through " + LauncherWords(*inst) + " once you choose it.\n\n" +
                           ChooseAdvice,
                       true);
    return Refusal(facts,
                   head + "It lies in the Wine prefix " + holder + ", which is not yours (yours is " +
                       facts.HomePrefix +
                       "): the programs it registers are not started from here unless you "
                       "choose it.\n\n" +
                       ChooseAdvice + " Or start this program with WINEPREFIX set to that prefix:",
                   true, "WINEPREFIX=" + platform::ShellQuoted(holder) + " kmfm");
}

} // namespace

TStartFacts GatherStartFacts(const std::string& file, const std::string& missionFolder)
{
    TStartFacts facts;
    facts.File = file;
    facts.RealFile = RealPlace(file);
    const platform::TSearchPlaces places = platform::SearchPlacesFromEnvironment(missionFolder);
    // Wine refuses a relative WINEPREFIX, so such a value counts as unset.
    const char* winePrefix = std::getenv("WINEPREFIX");
    facts.WinePrefixEnv = winePrefix && *winePrefix == '/' ? platform::ExcludeTrailingPathDelimiter(winePrefix) : "";
    facts.HomePrefix = platform::HomeDir() + "/.wine";
    facts.ChosenId = ReadChosenSimulator(SimulatorChoiceFileName());
    facts.Sandboxed = platform::InSandbox();
    if (facts.Sandboxed)
        return facts; // nothing of the host's can be started
    facts.Installations = platform::FindInstallations(places);
    facts.MimeType = platform::MimeTypeOfName(file);
    facts.DesktopApp = platform::DefaultApplicationFor(facts.MimeType);
    return facts;
}

TStartPlan PlanStart(const TStartFacts& facts)
{
    if (facts.Sandboxed) {
        TStartPlan plan;
        plan.Kind = TStartPlan::TKind::Portal;
        plan.Route = "portal";
        return plan;
    }
    // 1. WINEPREFIX for this run wins over every stored or desktop choice.
    if (!facts.WinePrefixEnv.empty()) {
        const std::string why = "WINEPREFIX is set to it for this run";
        const TInstallation* inst = InstallationOf(facts.Installations, facts.WinePrefixEnv);
        if (inst && inst->Launcher != platform::LauncherWine)
            return RunInstallation(facts, *inst, why);
        return PlainWine(facts, facts.WinePrefixEnv, why);
    }
    // 2. The Simulator window's choice.
    if (!facts.ChosenId.empty()) {
        if (const TInstallation* inst = InstallationById(facts.Installations, facts.ChosenId))
            return RunInstallation(facts, *inst, "chosen in the Simulator window");
        return Refusal(facts,
                       "This file was not started:\n" + facts.File +
                           "\n\nThe simulator chosen in the Simulator "
                           "window (" +
                           facts.ChosenId + ") is not found on this machine any more.\n\n" + ChooseAdvice,
                       true);
    }
    // 3. The desktop's own program for the type.
    std::string passedOver;
    if (facts.DesktopApp) {
        const TDesktopApp& app = *facts.DesktopApp;
        if (!platform::RunsWine(app))
            return RunDesktopApp(facts, app);
        const auto check = CheckWineAssociation(facts, app);
        if (!check)
            return RunDesktopApp(facts, app);
        if (!check->PassOver)
            return Refusal(facts, check->Text, true);
        passedOver = check->Text;
    }
    const auto withNote = [&passedOver](TStartPlan plan) {
        if (!passedOver.empty()) {
            TStartMessage& m = plan.Message;
            if (plan.Kind == TStartPlan::TKind::Refuse) {
                m.Text += "\n\n" + passedOver;
            } else {
                m.Text = passedOver;
                m.Information = true;
            }
        }
        return plan;
    };
    // 4. The program registered in ~/.wine, for a file in no other prefix.
    const std::string holder = platform::WinePrefixOf(facts.RealFile);
    const std::string home = RealPlace(facts.HomePrefix);
    if (!holder.empty() && holder != home) {
        TStartPlan plan = withNote(OtherPrefixRefusal(facts, holder));
        plan.Message.Information = false;
        return plan;
    }
    if (platform::IsWinePrefix(facts.HomePrefix) &&
        !platform::WineOpenCommand(facts.HomePrefix, ExtensionOf(facts.File)).empty()) {
        TStartPlan plan = PlainWine(facts, facts.HomePrefix, "your own prefix");
        plan.Message.File = facts.File;
        return withNote(std::move(plan));
    }
    // 5. Ask the desktop.
    TStartPlan plan;
    plan.Kind = TStartPlan::TKind::AskDesktop;
    plan.Route = "xdg-open";
    plan.ProgramName = "xdg-open";
    plan.Message.File = facts.File;
    if (!passedOver.empty())
        plan.Message.Text = passedOver;
    return plan;
}

TStartMessage DesktopNamesNothing(const TStartFacts& facts, const std::string& answer, const std::string& why)
{
    std::string desktop;
    if (!why.empty())
        desktop = "The desktop could not be asked for its program (" + why + ").";
    else if (answer.empty())
        desktop = "The desktop has no program for " + TypeWords(facts.File) +
                  (facts.MimeType.empty() ? std::string{} : " (" + facts.MimeType + ")") + ".";
    else
        desktop = "The desktop's program for " + TypeWords(facts.File) + " is " + answer +
                  ", which cannot run missions (a web browser, a program for any file, or this program itself), "
                  "so it was not asked to open it.";
    const std::string home =
        platform::IsWinePrefix(facts.HomePrefix)
            ? "Your Wine prefix " + facts.HomePrefix + " registers no program for " + TypeWords(facts.File) + "."
            : "There is no Wine prefix at " + facts.HomePrefix + ".";
    std::string text = "No program is set up to open this file:\n" + facts.File + "\n\n" + desktop + " " + home +
                       "\n\n" + ChooseAdvice + " Or set the simulator as the program for " + TypeWords(facts.File) +
                       " in your desktop's settings.";
    return {facts.File, text, "", true, false};
}

TStartMessage ProgramFailed(const TStartFacts& facts, const TStartPlan& plan, const std::string& how)
{
    std::string text = "The program " + plan.ProgramName + " could not open this file (" + how + "):\n" + facts.File +
                       "\n\nRun this command in a terminal to see what it says, or choose another "
                       "simulator in the Simulator window:";
    std::string command;
    for (const std::string& e : plan.Env)
        command += platform::ShellQuoted(e) + " ";
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    for (const std::string& a : plan.Argv)
        command += (command.empty() || command.back() == ' ' ? "" : " ") + platform::ShellQuoted(a);
    KMFM_GCC12_FALSE_RESTRICT_END
    return {facts.File, text, command, true, false};
}

TStartMessage StartFailed(const TStartFacts& facts, const TStartPlan& plan, const std::string& why)
{
    const std::string program = plan.Argv.empty() ? plan.ProgramName : plan.Argv.front();
    return {facts.File,
            "The program " + plan.ProgramName + " could not be started for this file:\n" + facts.File + "\n\n" +
                program + ": " + why +
                ".\n\nCheck that it is installed, or choose another simulator in the "
                "Simulator window.",
            "", true, false};
}

} // namespace kmfm
