// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Writes, as Markdown, what Start reaches on each desktop, through each
// route, for each kind of name: a machine laid out as the launchers leave it
// (tests/support/SimulatorMachine), every launcher's tool a stand-in that
// records its command line, and for each cell the route Start decides and
// the command it runs, run against those stand-ins. A cell gives the program
// reached and the path it was given, or the message. scripts/start-table
// runs it.
#include "app/SimulatorChoice.h"
#include "app/StartRoute.h"
#include "platform/DesktopApps.h"
#include "platform/ProgramPath.h"
#include "platform/Spawn.h"
#include "tests/support/EnvVar.h"
#include "tests/support/SimulatorMachine.h"
#include "tests/support/TestFiles.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

namespace kmfm {
namespace {

namespace fs = std::filesystem;
using test::TEnvVar;

// Bytes that are not printable ASCII, as \xNN; | and ` kept out of the table.
std::string Shown(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else if (c == '|') {
            out += "\\|";
        } else if (c == '`') {
            out += "'";
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> SplitAtNul(const std::string& bytes)
{
    std::vector<std::string> parts;
    for (std::size_t from = 0, end; (end = bytes.find('\0', from)) != std::string::npos; from = end + 1)
        parts.push_back(bytes.substr(from, end - from));
    return parts;
}

struct TRoute {
    const char* name;
    std::function<void()> set; // the layout and choice that make this route the one taken
};

} // namespace
} // namespace kmfm

int main()
{
    using namespace kmfm;
    test::TSimMachine m;
    const std::string rec = m.Root() + "/rec";
    fs::create_directories(rec);
    fs::create_directories(m.Root() + "/app");
    platform::SetProgramPathForTesting(m.Root() + "/app/kmfm");
    for (const char* tool : {"wine", "bottles-cli", "flatpak", "protontricks-launch", "env"})
        m.WriteProgram(tool, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$WINEPREFIX\" \"$@\" > '" + rec + "/call'\n");
    const TEnvVar path{"PATH", m.BinDir()};
    const TEnvVar home{"HOME", m.Home()};
    const TEnvVar winePrefix{"WINEPREFIX", nullptr};
    const TEnvVar dataHome{"XDG_DATA_HOME", m.DataHome()};
    const TEnvVar configHome{"XDG_CONFIG_HOME", m.ConfigHome()};
    const TEnvVar dataDirs{"XDG_DATA_DIRS", m.Root() + "/usr/share"};
    const TEnvVar configDirs{"XDG_CONFIG_DIRS", m.Root() + "/etc/xdg"};
    const TEnvVar desktop{"XDG_CURRENT_DESKTOP", nullptr};
    const TEnvVar kde{"KDE_SESSION_VERSION", nullptr};

    // Every launcher's installation, each with its own mission folder.
    const std::string association = m.MakePrefix(m.Home() + "/Games/association");
    const std::string own = m.MakePrefix(m.Home() + "/.wine");
    const std::string game = m.MakePrefix(m.Home() + "/Games/korvane");
    m.WriteLutrisGame("korvane", game, "lutris-7.2");
    m.WriteProgram("../home/.local/share/lutris/runners/wine/lutris-7.2/bin/wine",
                   "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$WINEPREFIX\" \"$@\" > '" + rec + "/call'\n");
    const std::string bottle = m.MakeBottle(m.DataHome() + "/bottles/bottles", "Korvane");
    const std::string flatpakBottle =
        m.MakeBottle(m.Home() + "/.var/app/com.usebottles.bottles/data/bottles/bottles", "Korvane");
    m.InstallFlatpak("com.usebottles.bottles", "home;");
    const std::string library = m.DataHome() + "/Steam";
    m.Write(library.substr(m.Root().size() + 1) + "/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + library +
                "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"1250\"\t\t\"0\"\n\t\t}\n\t}\n}\n");
    const std::string proton = m.MakePrefix(library + "/steamapps/compatdata/1250/pfx");
    const std::string flatpakWine = m.MakePrefix(m.Home() + "/.var/app/org.winehq.Wine/data/wine");
    m.InstallFlatpak("org.winehq.Wine", "home;");
    // A browser is the desktop's default for the type everywhere: it must
    // never be reached.
    m.Write("home/.local/share/mime/globs2", "50:application/x-wine-extension-mis:*.mis\n");
    m.Write("home/.local/share/applications/browser.desktop",
            "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + m.BinDir() +
                "/browser %u\nCategories=Network;WebBrowser;\nMimeType=x-scheme-handler/http;\n");
    m.WriteProgram("browser", "#!/bin/sh\nprintf '%s\\0' \"$0\" \"\" \"$@\" > '" + rec + "/call'\n");
    const std::string mimeapps = m.ConfigHome() + "/mimeapps.list";
    const auto defaults = [&](const std::string& extra) {
        m.Write(mimeapps.substr(m.Root().size() + 1),
                "[Default Applications]\napplication/x-wine-extension-mis=browser.desktop;" + extra + "\n");
    };
    const std::string entry = "home/.local/share/applications/wine-extension-mis.desktop";
    const auto choose = [&](const std::string& id) { WriteChosenSimulator(SimulatorChoiceFileName(), id); };
    const auto clear = [&] {
        choose("");
        fs::remove(m.Root() + "/" + entry);
        defaults("");
    };

    struct TNamedRoute {
        const char* name;
        std::string prefix; // where its missions lie
        std::function<void()> set;
    };
    const std::vector<TNamedRoute> routes = {
        {"association", association,
         [&] {
             clear();
             m.Write(entry, "[Desktop Entry]\nType=Application\nName=Korvane\nExec=env WINEPREFIX=\"" + association +
                                "\" wine start /ProgIDOpen Korvane.Mission %f\nMimeType=application/"
                                "x-wine-extension-mis;\n");
             defaults("wine-extension-mis.desktop;");
         }},
        {"plain Wine (~/.wine)", own, [&] { clear(); }},
        {"Lutris", game, [&] { clear(), choose("lutris:korvane"); }},
        {"Bottles", bottle, [&] { clear(), choose("bottles:Korvane"); }},
        {"Flatpak Bottles", flatpakBottle, [&] { clear(), choose("bottles-flatpak:Korvane"); }},
        {"Proton", proton, [&] { clear(), choose("steam:1250"); }},
        {"Flatpak Wine", flatpakWine, [&] { clear(), choose("flatpak-wine"); }},
    };
    struct TName {
        const char* caption;
        std::string file;
        bool link;
    };
    const std::vector<TName> names = {
        {"plain", "Night Raid.mis", false},
        {"blanks and quotes", "Bob's Best Raid & $5.mis", false},
        {"\" and \\", "Say \"Hi\" \\ Bye.mis", false},
        {"non-UTF-8", "Man\xf6ver.mis", false},
        {"through a link", "Night Raid.mis", true},
    };
    const struct {
        const char* caption;
        const char* current;
        const char* kdeVersion;
    } desktops[] = {{"bare", nullptr, nullptr},
                    {"GNOME", "GNOME", nullptr},
                    {"KDE (6)", "KDE", "6"},
                    {"XFCE", "XFCE", nullptr},
                    {"LXQt", "LXQt", nullptr}};

    std::cout << "# What Start reaches: desktop x route x name\n\n"
                 "Made by `scripts/start-table` on a machine laid out as the launchers leave it "
                 "(`tests/support/SimulatorMachine`), with every launcher's tool a stand-in that records its "
                 "command line, and a web browser as the desktop's default for the type on every desktop. "
                 "Each cell: the program reached and the path it was given, or the message's reason. "
                 "The mission folder is `<prefix>/drive_c/Missions`; \"through a link\" starts it as "
                 "`~/KorvaneMissions/...`, a link to that folder.\n\n";
    for (const TNamedRoute& route : routes) {
        std::cout << "## " << route.name << "\n\n| desktop |";
        for (const TName& n : names)
            std::cout << " " << Shown(n.caption) << " |";
        std::cout << "\n|---|";
        for (std::size_t i = 0; i < names.size(); ++i)
            std::cout << "---|";
        std::cout << "\n";
        const std::string folder = route.prefix + "/drive_c/Missions";
        fs::create_directories(folder);
        const std::string link = m.Home() + "/KorvaneMissions";
        fs::remove(link);
        fs::create_directory_symlink(folder, link);
        for (const TName& n : names)
            m.Write(folder.substr(m.Root().size() + 1) + "/" + n.file, "x");
        for (const auto& d : desktops) {
            desktop.Set(d.current);
            kde.Set(d.kdeVersion);
            route.set();
            std::cout << "| " << d.caption << " |";
            for (const TName& n : names) {
                const std::string file = (n.link ? link : folder) + "/" + n.file;
                fs::remove(rec + "/call");
                std::string cell;
                try {
                    const TStartFacts facts = GatherStartFacts(file, (n.link ? link : folder) + "/");
                    const TStartPlan plan = PlanStart(facts);
                    if (plan.Kind == TStartPlan::TKind::Run) {
                        const platform::TSpawnResult started = platform::Spawn(plan.Argv, plan.Env, false);
                        platform::TChildEnd end;
                        for (int i = 0; i < 500 && started.Pid > 0 && !platform::Reaped(started.Pid, end); ++i)
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        const auto call = fs::exists(rec + "/call") ? SplitAtNul(test::FileBytes(rec + "/call"))
                                                                    : std::vector<std::string>{};
                        if (call.size() < 3)
                            cell = "nothing recorded";
                        else {
                            std::string program = call[0].substr(call[0].rfind('/') + 1);
                            if (program == "wine" && call[0].find("lutris") != std::string::npos)
                                program = "lutris-7.2/bin/wine";
                            cell = "**" + program + "** " +
                                   (call[1].empty() ? std::string{}
                                                    : "(WINEPREFIX=…/" + fs::path{call[1]}.filename().string() + ") ");
                            std::string args;
                            for (std::size_t i = 2; i < call.size(); ++i) {
                                std::string arg = call[i];
                                // The home folder as ~, to keep the cells short.
                                for (std::size_t at; (at = arg.find(m.Home())) != std::string::npos;)
                                    arg.replace(at, m.Home().size(), "~");
                                args += (i > 2 ? " " : "") + platform::ShellQuoted(arg);
                            }
                            cell += "`" + Shown(args) + "`";
                        }
                    } else if (plan.Kind == TStartPlan::TKind::Refuse) {
                        // The reason: a heading that names the file ("...:\n<file>") is
                        // followed by the paragraph that says why.
                        std::vector<std::string> paragraphs;
                        const std::string& whole = plan.Message.Text;
                        for (std::size_t from = 0; from <= whole.size();) {
                            const std::size_t gap = whole.find("\n\n", from);
                            paragraphs.push_back(whole.substr(from, gap == std::string::npos ? gap : gap - from));
                            if (gap == std::string::npos)
                                break;
                            from = gap + 2;
                        }
                        std::string text = paragraphs.front();
                        if (text.find('\n') != std::string::npos)
                            text = text.substr(0, text.find('\n')) + " " +
                                   (paragraphs.size() > 1 ? paragraphs[1] : std::string{});
                        if (text.rfind("This file was not started:", 0) == 0)
                            text = text.substr(std::string{"This file was not started: "}.size());
                        for (std::size_t at; (at = text.find(m.Home())) != std::string::npos;)
                            text.replace(at, m.Home().size(), "~");
                        for (char& c : text)
                            if (c == '\n')
                                c = ' ';
                        cell = "message: " + Shown(text.substr(0, 200)) + (text.size() > 200 ? "..." : "");
                    } else {
                        cell = "asks the desktop";
                    }
                } catch (const std::exception& error) {
                    cell = std::string{"error: "} + Shown(error.what());
                }
                for (char& c : cell)
                    if (c == '\n')
                        c = ' ';
                std::cout << " " << cell << " |";
            }
            std::cout << "\n";
        }
        std::cout << "\n";
    }
    platform::SetProgramPathForTesting("");
    return 0;
}
