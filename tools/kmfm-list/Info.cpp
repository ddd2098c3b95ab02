// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list --info [--json] FILE...
// The facts the reader takes from each file, in the order given.
#include "tools/kmfm-list/Captions.h"
#include "tools/kmfm-list/Failure.h"
#include "tools/kmfm-list/Json.h"
#include "tools/kmfm-list/LibraryMarks.h"
#include "tools/kmfm-list/MissionJson.h"
#include "tools/kmfm-list/Modes.h"
#include "tools/kmfm-list/Options.h"
#include "tools/kmfm-list/Output.h"
#include "tools/kmfm-list/TerminalText.h"

#include "mission/CodeTables.h"
#include "mission/TMission.h"
#include "mission/Text1252.h"
#include "platform/CompilerWarnings.h"
#include "platform/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace kmfm::tools {

namespace {

constexpr const char* NoFlight = "none (no mission flight)";

void AddJsonField(std::string& out, std::string_view key, const std::string& jsonValue)
{
    out += out.empty() ? "{" : ", ";
    out += JsonString(key);
    out += ": ";
    out += jsonValue;
}

// The listing's fields for the same file, then what only --info reads: the
// briefing, and the class and type as the file stores them.
std::string JsonLine(const std::string& file, const TMission& m, bool hasFlight, const platform::TLibraryStore& library)
{
    const TMisInfo entry = EntryOf(file, m);
    // Appended piece by piece: GCC 12 at -O3 takes "{" + string for an overlap.
    std::string out{"{"};
    out += MissionFields(entry, hasFlight ? JsonString(Win1252ToUtf8(entry.MisType)) : "null");
    TMark mark;
    if (const platform::TLibraryRecord* r = library.Find(platform::TLibraryStore::Key(file)))
        mark = {r->LastStarted, r->Starts, r->Favourite};
    out += MarkFields(mark);
    AddJsonField(out, "Briefing", JsonString(Win1252ToUtf8(m.Briefing)));
    AddJsonField(out, "MisClassCode", std::to_string(m.MisClass));
    AddJsonField(out, "MisTypeCode", hasFlight ? std::to_string(m.MisType) : "null");
    return out + "}\n";
}

std::string JsonErrorLine(const std::string& file, const std::string& message)
{
    std::string out{"{"};
    out += FileNameFields(file);
    AddJsonField(out, "Error", JsonString(NameToUtf8(message)));
    return out + "}\n";
}

// Multi-line text with every line after the first indented under the first.
std::string Indented(std::string_view text, std::string_view indent)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1); // the block's own line break ends the text
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // CR LF: the LF makes the break
        if (c == '\n' || c == '\r') {
            out += '\n';
            out += indent;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Block(const std::string& file, const TMission& m, bool hasFlight)
{
    constexpr std::string_view Indent = "           ";
    std::string out;
    const auto line = [&](const char* key, const std::string& value) {
        char label[16];
        std::snprintf(label, sizeof label, "%-11s", key);
        out += label;
        out += value;
        out += '\n';
    };
    const auto code = [](int value, const std::string& words) { return std::to_string(value) + " (" + words + ")"; };
    line("File:", TerminalText(NameToUtf8(file)));
    line("Title:", Indented(TerminalText(Win1252ToUtf8(m.Title), true), Indent));
    line("Briefing:", Indented(TerminalText(Win1252ToUtf8(m.Briefing), true), Indent));
    line("StartTime:",
         code(m.StartTime, StartTimeToStr(m.StartTime) + ", " + TimeOfDayToStr(TimeOfDayOf(m.StartTime))));
    line("Side:", code(m.Side, SideToStr(m.Side)));
    line("MisClass:", code(m.MisClass, MisClassToStr(m.MisClass)));
    line("WingSize:", std::to_string(m.WingSize));
    line("MisType:", hasFlight ? code(m.MisType, MisTypeToStr(m.MisType)) : std::string{NoFlight});
    line("FTime:", std::to_string(m.FTime) + " min");
    line("Cloudy:", code(m.Cloudy, WeatherToStr(m.Cloudy)));
    return out;
}

// Loads file into mission and tells whether it holds a mission flight. Neither
// field says so alone: a flight whose wing byte is 255 leaves WingSize 0, and a
// file without one keeps the MisType of the file before. A MisType that differs
// from the value set before the load does say so; only a file that leaves it
// unchanged is read once more, from another starting value.
bool LoadNotingFlight(TMission& mission, const std::string& file)
{
    constexpr uint8_t Unset = 255; // no mission type has this code, so files rarely hold it
    constexpr uint8_t OtherUnset = 254;
    mission.MisType = Unset;
    mission.Load(file);
    if (mission.WingSize != 0 || mission.MisType != Unset)
        return true;
    mission.MisType = OtherUnset;
    mission.Load(file);
    return mission.MisType != OtherUnset;
}

} // namespace

int RunInfo(const std::vector<std::string>& args)
{
    bool json = false;
    std::vector<std::string> files;
    try {
        files = ReadArguments(TMode::Info, args, [&json](const TOptionSpec&, std::string_view) { json = true; });
    } catch (const TUsageError& e) {
        return UsageError(e.Message);
    }
    if (files.empty())
        return UsageError("--info needs at least one FILE");

    TMission mission; // one reader for every file, as the program has
    platform::TLibraryStore library{platform::LibraryStoreFile()};
    if (json) {
        if (const std::optional<std::string> report = library.LoadReadOnly())
            PrintError(*report);
    }
    int status = ExitOk;
    bool first = true;
    for (const auto& file : files) {
        try {
            const bool hasFlight = LoadNotingFlight(mission, file);
            KMFM_GCC12_FALSE_RESTRICT_BEGIN
            Print(json ? JsonLine(file, mission, hasFlight, library)
                       : (first ? "" : "\n") + Block(file, mission, hasFlight));
            KMFM_GCC12_FALSE_RESTRICT_END
            first = false;
        } catch (const std::exception& e) {
            status = ExitFileFailed;
            const std::string message = FailureText(e);
            if (json) {
                Print(JsonErrorLine(file, message));
            } else {
                FlushOutput();
                PrintError(message);
            }
        }
        if (OutputLost())
            break; // no one reads the rest
    }
    return status;
}

const char* ShortUsageText()
{
    static const std::string text = SynopsisText(true) + "Run kmfm-list --help for the details.\n";
    return text.c_str();
}

const char* UsageText()
{
    static const std::string text = SynopsisText(false) + R"(
The Korvane Mission File Manager's catalogue, for the terminal.

Listing mode (the default) scans DIR, or the current directory, for mission
files (*.mis), or for recordings (*.trk) with --video, and prints one row per
file that holds a mission flight, in the order the main window lists them
(file-name order unless --sort says otherwise):
time of day and weather, name, wing size, side, type, flight time, file name
and class. Files that cannot be read are reported on standard error; the
others are still listed.

  --video          list recordings (*.trk) instead of missions
  --recursive      also the files of every folder below DIR, but for hidden
                   folders and links to folders; FileName is then the path
                   relative to DIR ("Campaign 1/m01.mis"), and a folder that
                   cannot be read is reported as a failure
  --json           one JSON object per line, with the keys FileName, StartTime,
                   TimeOfDay, Cloudy, Side, MisClass, MisName, MisType, FTime,
                   WingSize, then what the program's library holds:
                   LastStarted (UTC, "2023-11-14T22:13:20Z", or null),
                   Starts (0 when never started) and Favourite (true or
                   false); a file name that is not UTF-8 also gets
                   FileNameBytes, its bytes in hexadecimal
  --sort ORDER     the main window's Sort By: file-name (the default), title,
                   flight-time, side, time-of-day, mission-type, mission-class
                   or wing-size, ascending; equal keys stay in file-name order;
                   titles, types and classes in natural order ("Rec 3" before
                   "Rec 29") in the collation of LC_ALL, LC_COLLATE or LANG
                   last-started: the most recently started first, those
                   never started last, ties in file-name order;
                   favourites-first: the favourites, then the rest, each in
                   the order of the --sort given before it (file-name when
                   none)
  --reverse        the order descending; equal keys still in file-name order;
                   favourites-first puts the favourites last
)" + FilterOptionsHelp() + R"(  A LIST holds the filter dialogs' check-box captions, comma-separated, for
  example --side "Russia,USA" or --type "Fighter Sweep". An empty LIST ("")
  lets nothing of that category through.

Info mode (--info) reads each FILE in turn and prints what the reader takes
from it: Title, Briefing, StartTime (sixteenths of a second from midnight),
Side, MisClass, WingSize, MisType (no value for a file without a mission
flight), FTime (estimated flight time in minutes) and Cloudy. A FILE that is
not a regular file (a FIFO, a device) is refused as one that cannot be read.

  --json           one JSON object per line per FILE, with the listing's keys
                   (FileName is the FILE as given; MisType is null without a
                   mission flight), then Briefing, MisClassCode, MisTypeCode
                   (the stored codes); a FILE that cannot be read gives
                   {"FileName": ..., "Error": "<message>"}

Route mode (--route) reads each FILE in turn and prints its flights: each
mission flight's waypoints (X and Y as stored, 32000 to a unit of distance,
and the speed S) and its legs with their length in units, their speed in
units per minute, their time in minutes and the running flight-time total
that FTime is rounded from. Numbers are exact: each reads back as the same
double.

  --json           one JSON object per line per FILE: {"FileName": ...,
                   "FTime": ..., "Flights": [{"Waypoints": [[X, Y, S], ...],
                   "Legs": [{"Length": ..., "Speed": ..., "Minutes": ...,
                   "Total": ...}, ...]}, ...]}; a FILE that cannot be read
                   gives {"FileName": ..., "Error": "<message>"}
  --svg            the route of the first FILE as an SVG picture, as the
                   Mission Route window draws it (X to the right, Y up)

Simulators mode (--simulators) prints the simulator installations found on
this machine, as the Simulator window lists them, one per line: an asterisk
for the one chosen there (kept in simulator.ini beside the settings), then
tab-separated its Id, its launcher, its Wine prefix ("-" for the desktop's
program) and the program it starts. Prefixes inside DIR (the current
directory when none is given) or beside it are marked "came with the files".

  --json           one JSON object per line: {"Id": ..., "Launcher": ...,
                   "Prefix": ... (null for the desktop's program),
                   "Program": ..., "Chosen": true or false}; Launcher is one
                   of desktop, wine, lutris, bottles, bottles-flatpak, steam,
                   flatpak-wine

--version prints the program's name and version.

--list-captions prints the filter options' captions, one line per option:
its name without dashes, what its values are, then each caption, separated
by tabs.

--list-options prints the modes and their options, tab-separated, names
without dashes: a line "mode" and the option that selects it for each mode,
then a line "option", the mode's option ("-" for the listing), the option
and what its value is called ("-" for none) for each option.

Exit status: 0 when every file was read and all output written; 1 when some
file could not be read, DIR could not be looked at or listed, or standard
output could not be written ("write error"); 2 for a usage error, a DIR that
does not exist and a DIR that is not a directory.
)";
    return text.c_str();
}

} // namespace kmfm::tools
