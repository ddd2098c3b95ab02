// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Which way Start takes to the simulator, decided from facts gathered once
// and without running anything, so that each route and each refusal can be
// checked on a layout built for it. The routes, first that applies:
//   1. inside a Flatpak or Snap sandbox, the desktop portal (the host's
//      programs cannot be started from there);
//   2. WINEPREFIX set for this run: its installation, through its launcher
//      when a launcher made that prefix;
//   3. the installation chosen in the Simulator window;
//   4. the desktop's own program for the file's type (an association of
//      Wine's whose prefix is gone is passed over, with a note);
//   5. the program registered in ~/.wine;
//   6. asking the desktop (xdg-mime, then xdg-open), done by the caller.
// A prefix runs only when it is the player's own or the player chose it; a
// mission inside another prefix is refused, with the way to choose it.
#include "platform/DesktopApps.h"
#include "platform/Simulators.h"

#include <optional>
#include <string>
#include <vector>

namespace kmfm {

// What the decision reads.
struct TStartFacts {
    std::string File;          // absolute, as the list shows it
    std::string RealFile;      // links resolved: what the simulator is given
    std::string WinePrefixEnv; // WINEPREFIX for this run when absolute, else ""
    std::string HomePrefix;    // ~/.wine
    std::string ChosenId;      // simulator.ini's choice; "" for none
    std::vector<platform::TInstallation> Installations;
    std::optional<platform::TDesktopApp> DesktopApp; // the desktop's program for the type
    std::string MimeType;                            // the type by the file's name; "" for none
    bool Sandboxed{};
};

// Reads the facts from the environment, the desktop's databases, the
// launchers' files and simulator.ini; missionFolder is the list's folder.
TStartFacts GatherStartFacts(const std::string& file, const std::string& missionFolder);

// One message to the player: what happened and what to do.
struct TStartMessage {
    std::string File;
    std::string Text;
    std::string Command;   // a shell-quoted command the player may copy; "" for none
    bool OfferSimulator{}; // a button that opens the Simulator window
    bool Information{};    // a note beside a Start that went on, not a failure
};

struct TStartPlan {
    enum class TKind { Run, AskDesktop, Portal, Refuse } Kind{TKind::Refuse};
    std::vector<std::string> Argv;
    std::vector<std::string> Env; // "NAME=value", set on top of this process's own
    std::string Route;            // the launcher's name ("wine", "lutris", "desktop", ...) or "portal"
    std::string ProgramName;      // named when the started program fails at once
    TStartMessage Message;        // Refuse: why; Run and AskDesktop: a note when Text is not empty
};

TStartPlan PlanStart(const TStartFacts& facts);

// The message when asking the desktop came to nothing: the desktop named
// answer (a desktop file ID, "" for none) for the facts' type, or xdg-mime
// could not be asked (why says how).
TStartMessage DesktopNamesNothing(const TStartFacts& facts, const std::string& answer, const std::string& why);

// The message when the started program ended at once with an error; how
// says how it ended ("it ended with status 3").
TStartMessage ProgramFailed(const TStartFacts& facts, const TStartPlan& plan, const std::string& how);

// The message when the program could not be started at all.
TStartMessage StartFailed(const TStartFacts& facts, const TStartPlan& plan, const std::string& why);

} // namespace kmfm
