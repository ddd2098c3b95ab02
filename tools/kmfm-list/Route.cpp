// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list --route [--json | --svg] FILE...
// Each file's flights as the reader keeps them: waypoints and legs.
#include "tools/kmfm-list/Failure.h"
#include "tools/kmfm-list/Json.h"
#include "tools/kmfm-list/Modes.h"
#include "tools/kmfm-list/Options.h"
#include "tools/kmfm-list/Output.h"
#include "tools/kmfm-list/Svg.h"
#include "tools/kmfm-list/TerminalText.h"

#include "mission/RouteDrawing.h"
#include "mission/TMission.h"
#include "mission/Text1252.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace kmfm::tools {

namespace {

// The size of the picture --svg writes, in pixels.
constexpr double SvgWidth = 640;
constexpr double SvgHeight = 480;
// The picture's description gives this many legs, as the route window's
// does; the table and --json give every one.
constexpr std::size_t SvgDescribedLegs = 500;

// The shortest text that reads back as the same double.
std::string Exact(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string JsonLine(const std::string& file, const TMission& m, const TRoute& route)
{
    std::string out = "{\"FileName\": " + JsonString(NameToUtf8(file)) + ", \"FTime\": " + std::to_string(m.FTime) +
                      ", \"Flights\": [";
    for (std::size_t f = 0; f < route.Flights.size(); ++f) {
        const TFlightRoute& flight = route.Flights[f];
        out += f ? ", {\"Waypoints\": [" : "{\"Waypoints\": [";
        for (std::size_t i = 0; i < flight.Waypoints.size(); ++i) {
            const TRouteWaypoint& w = flight.Waypoints[i];
            out +=
                (i ? ", [" : "[") + std::to_string(w.X) + ", " + std::to_string(w.Y) + ", " + std::to_string(w.S) + "]";
        }
        out += "], \"Legs\": [";
        for (std::size_t i = 0; i < flight.Legs.size(); ++i) {
            const TRouteLeg& leg = flight.Legs[i];
            out += (i ? ", {\"Length\": " : "{\"Length\": ") + Exact(leg.Length) + ", \"Speed\": " + Exact(leg.Speed) +
                   ", \"Minutes\": " + Exact(leg.Minutes) + ", \"Total\": " + Exact(leg.Total) + "}";
        }
        out += "]}";
    }
    return out + "]}\n";
}

std::string JsonErrorLine(const std::string& file, const std::string& message)
{
    return "{\"FileName\": " + JsonString(NameToUtf8(file)) + ", \"Error\": " + JsonString(NameToUtf8(message)) + "}\n";
}

std::string Column(const std::string& text, int width)
{
    return text.size() >= static_cast<std::size_t>(width)
               ? " " + text
               : std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string Table(const std::string& file, const TMission& m, const TRoute& route)
{
    std::string out = "File:      " + TerminalText(NameToUtf8(file)) + "\n";
    out += "FTime:     " + std::to_string(m.FTime) + " min\n";
    if (route.Flights.empty())
        out += "Flights:   none (no mission flight)\n";
    for (std::size_t f = 0; f < route.Flights.size(); ++f) {
        const TFlightRoute& flight = route.Flights[f];
        out += "Flight " + std::to_string(f + 1) + ":  " + std::to_string(flight.Waypoints.size()) +
               (flight.Waypoints.size() == 1 ? " waypoint, " : " waypoints, ") + std::to_string(flight.Legs.size()) +
               (flight.Legs.size() == 1 ? " leg\n" : " legs\n");
        if (!flight.Waypoints.empty()) {
            out += "  waypoint" + Column("X", 12) + Column("Y", 12) + Column("S", 7) + "\n";
            for (std::size_t i = 0; i < flight.Waypoints.size(); ++i) {
                const TRouteWaypoint& w = flight.Waypoints[i];
                out += Column(std::to_string(i + 1), 10) + Column(std::to_string(w.X), 12) +
                       Column(std::to_string(w.Y), 12) + Column(std::to_string(w.S), 7) + "\n";
            }
        }
        if (!flight.Legs.empty()) {
            out += "  leg from to" + Column("Length", 22) + Column("Speed", 22) + Column("Minutes", 22) +
                   Column("Total", 22) + "\n";
            for (std::size_t i = 0; i < flight.Legs.size(); ++i) {
                const TRouteLeg& leg = flight.Legs[i];
                out += Column(std::to_string(i + 1), 5) + Column(std::to_string(i + 1), 5) +
                       Column(std::to_string(i + 2), 3) + Column(Exact(leg.Length), 22) + Column(Exact(leg.Speed), 22) +
                       Column(Exact(leg.Minutes), 22) + Column(Exact(leg.Total), 22) + "\n";
            }
        }
    }
    return out;
}

void ReportFailure(const std::string& message)
{
    FlushOutput();
    PrintError(message);
}

} // namespace

int RunRoute(const std::vector<std::string>& args)
{
    bool json = false;
    bool svg = false;
    std::vector<std::string> files;
    try {
        files = ReadArguments(TMode::Route, args, [&json, &svg](const TOptionSpec& option, std::string_view) {
            (option.Name == "svg" ? svg : json) = true;
        });
    } catch (const TUsageError& e) {
        return UsageError(e.Message);
    }
    if (json && svg)
        return UsageError("--route takes --json or --svg, not both");
    if (files.empty())
        return UsageError("--route needs at least one FILE");

    TMission mission;
    TRoute route;
    if (svg) {
        // One picture: the first file's.
        try {
            mission.LoadWithRoute(files.front(), route);
        } catch (const std::exception& e) {
            ReportFailure(FailureText(e));
            return ExitFileFailed;
        }
        const std::string title = "Mission Route: " + TerminalText(Win1252ToUtf8(mission.Title));
        Print(RouteSvg(DescribeRoute(route, SvgWidth, SvgHeight), title, RouteLegsText(route, SvgDescribedLegs)));
        return ExitOk;
    }

    int status = ExitOk;
    bool first = true;
    for (const auto& file : files) {
        try {
            mission.LoadWithRoute(file, route);
            // Printed in pieces: GCC 12 at -O3 takes "\n" + string for an overlap.
            if (json) {
                Print(JsonLine(file, mission, route));
            } else {
                if (!first)
                    Print("\n");
                Print(Table(file, mission, route));
            }
            first = false;
        } catch (const std::exception& e) {
            status = ExitFileFailed;
            const std::string message = FailureText(e);
            if (json)
                Print(JsonErrorLine(file, message));
            else
                ReportFailure(message);
        }
        if (OutputLost())
            break; // no one reads the rest
    }
    return status;
}

} // namespace kmfm::tools
