// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list --simulators: the simulator installations the Simulator window
// lists, and which one the player chose.
#include "platform/Simulators.h"
#include "mission/Text1252.h"
#include "platform/SimulatorChoice.h"
#include "tools/kmfm-list/Json.h"
#include "tools/kmfm-list/Modes.h"
#include "tools/kmfm-list/Options.h"
#include "tools/kmfm-list/Output.h"
#include "tools/kmfm-list/TerminalText.h"

#include <filesystem>
#include <system_error>

namespace kmfm::tools {

namespace {

std::string JsonLine(const platform::TInstallation& row, bool chosen)
{
    return "{\"Id\": " + JsonString(NameToUtf8(row.Id)) + ", \"Launcher\": " + JsonString(row.Launcher) +
           ", \"Prefix\": " + (row.Prefix ? JsonString(NameToUtf8(*row.Prefix)) : std::string{"null"}) +
           ", \"Program\": " + JsonString(NameToUtf8(row.Program)) + ", \"Chosen\": " + (chosen ? "true" : "false") +
           "}\n";
}

std::string TextLine(const platform::TInstallation& row, bool chosen)
{
    std::string line = std::string{chosen ? "* " : "  "} + TerminalText(NameToUtf8(row.Id)) + '\t' + row.Launcher +
                       '\t' + (row.Prefix ? TerminalText(NameToUtf8(*row.Prefix)) : std::string{"-"}) + '\t' +
                       TerminalText(NameToUtf8(row.Program));
    if (row.Prefix && row.ProgramOnDisk.empty())
        line += " (not on disk)";
    if (row.CameWithFiles)
        line += " (came with the files)";
    return line + '\n';
}

} // namespace

int RunSimulators(const std::vector<std::string>& args)
{
    bool json = false;
    std::string dir;
    try {
        const std::vector<std::string> dirs =
            ReadArguments(TMode::Simulators, args, [&json](const TOptionSpec&, std::string_view) { json = true; });
        if (!dirs.empty())
            dir = dirs.front();
    } catch (const TUsageError& e) {
        return UsageError(e.Message);
    }
    std::error_code error;
    if (dir.empty())
        dir = std::filesystem::current_path(error).string();
    else if (!std::filesystem::is_directory(dir, error))
        return UsageError(dir + ": not a directory");

    const platform::TSearchPlaces places = platform::SearchPlacesFromEnvironment(dir);
    const std::string chosen =
        platform::ReadChosenSimulator(platform::SimulatorChoiceFileBeside(platform::ProgramSettingsFolder()));
    const auto rows = platform::FindInstallations(places);
    for (const auto& row : rows)
        Print(json ? JsonLine(row, row.Id == chosen) : TextLine(row, row.Id == chosen));
    if (rows.empty() && !json) {
        FlushOutput();
        PrintError("no simulator installation found; looked in:");
        for (const std::string& place : platform::SearchedPlaces(places))
            PrintError("  " + NameToUtf8(place));
    }
    return ExitOk;
}

} // namespace kmfm::tools
