// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tools/kmfm-list/Captions.h"
#include "tools/kmfm-list/Modes.h"
#include "tools/kmfm-list/Options.h"
#include "tools/kmfm-list/Output.h"

namespace {

int Run(const std::vector<std::string>& args)
{
    using namespace kmfm::tools;
    switch (ChooseMode(args)) {
    case TMode::Help: Print(UsageText()); return ExitOk;
    case TMode::Version: Print("kmfm-list " KMFM_VERSION "\n"); return ExitOk;
    // For the build, which writes the completions and the manual page from
    // them, and for scripts.
    case TMode::Captions: Print(CaptionList()); return ExitOk;
    case TMode::Options: Print(OptionList()); return ExitOk;
    case TMode::Info: return RunInfo(args);
    case TMode::Route: return RunRoute(args);
    case TMode::Simulators: return RunSimulators(args);
    case TMode::Listing: break;
    }
    return RunListing(args);
}

} // namespace

int main(int argc, char* argv[])
{
    return kmfm::tools::FinishOutput(Run({argv + 1, argv + argc}));
}
