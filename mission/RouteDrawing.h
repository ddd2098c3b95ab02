// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The picture of a mission's routes, described once for every painter (the
// route window's and kmfm-list's SVG): lines, points and texts placed in a
// box of the size asked for, in pixels with X to the right and Y down. The
// map itself has X to the right and Y up, one scale for both axes, and a
// scale bar in units of distance (32000 of the file's coordinate steps).
//
// Colours are left to the painter, who knows its background: lines, points
// and texts carry their flight's index (FlightColour gives a colour that
// reads on a light or a dark background), or -1 for the foreground colour.
//
// Whatever a file holds, the picture stays small enough to draw at once: the
// legs past MaxDrawnLegs are left out (a note says how many are drawn), only
// only the first MaxSmoothLegs legs show their heads, only
// the first MaxRouteLabels waypoint numbers and leg times are looked at for a
// place, a label that would cover one already placed is left out, and the
// legend lists the flights that fit. The window's list and kmfm-list's table
// give every leg.
#include "mission/Route.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kmfm {

struct TDrawPoint {
    double X{};
    double Y{};
};

// Which way a text runs from its point; the point is the text line's
// vertical middle.
enum class TTextAnchor { Start, Middle, End };
enum class TTextRole { WaypointNumber, LegTime, Legend, ScaleBar, Message };

struct TDrawText {
    TDrawPoint At;
    std::string Text; // UTF-8
    TTextAnchor Anchor{TTextAnchor::Start};
    TTextRole Role{TTextRole::Message};
    int Flight{-1}; // the flight it belongs to, or -1
};

// The box a text takes, as TextWidth and TextHeight measure it.
struct TDrawBox {
    double Left{};
    double Top{};
    double Right{};
    double Bottom{};
};

// Which way a leg is flown: a head of two strokes from the tip back.
struct TDrawArrow {
    TDrawPoint Tip;
    TDrawPoint Left;
    TDrawPoint Right;
    int Flight{};
};

struct TDrawLine {
    TDrawPoint From;
    TDrawPoint To;
    int Flight{-1}; // -1: drawn in the foreground colour (the scale bar)
    double Width{};
};

struct TDrawDot {
    TDrawPoint At;
    int Flight{};
    double Radius{};
};

struct TRouteDrawing {
    double Width{};
    double Height{};
    double FontSize{}; // pixel size of every text
    // Lines first, then dots over them, then texts over both (drawn with a
    // halo of the background so that a line under a text leaves it readable).
    std::vector<TDrawLine> Lines;
    std::vector<TDrawArrow> Arrows; // over the lines, under the dots
    std::vector<TDrawDot> Dots;
    std::vector<TDrawText> Texts;
    std::size_t LegsDrawn{}; // of the route's LegCount()
    bool Smooth{true};       // few enough lines to draw them antialiased
    int Flights{};           // how many flights have colours
    double PixelsPerUnit{};  // the same along both axes; 0 without a route
    double ScaleBarUnits{};  // the scale bar's length in units of distance
    bool NoRoute{};          // nothing to draw: Texts holds the message alone
};

struct TRgb {
    uint8_t R{};
    uint8_t G{};
    uint8_t B{};
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

inline constexpr const char* NoRouteText = "No route in this mission.";

inline constexpr std::size_t MaxDrawnLegs = 20000;
inline constexpr std::size_t MaxRouteLabels = 300;
// Past this many legs the lines are drawn without antialiasing, and the legs
// after them without their heads.
inline constexpr std::size_t MaxSmoothLegs = 2000;

// The routes of every flight in a box of width x height pixels.
TRouteDrawing DescribeRoute(const TRoute& route, double width, double height);

// Waypoint numbers and leg times are drawn in their flight's colour, which
// tells whose they are where flights cross; the rest in the foreground's.
constexpr bool TextInFlightColour(TTextRole role)
{
    return role == TTextRole::WaypointNumber || role == TTextRole::LegTime;
}

// Flight index's colour; the colours repeat after the last.
TRgb FlightColour(int flight, bool darkBackground);

// The box of text in the program's font (Arial, or its metric twin) at
// fontSize pixels, its point placed as anchor says.
TDrawBox TextBox(TDrawPoint at, std::string_view utf8, TTextAnchor anchor, double fontSize);

// A leg's label: its minutes to one decimal, "3.4 min".
std::string LegTimeText(double minutes);
// A length in units of distance as the scale bar and the summaries write it:
// "10 units", "0.5 units", "1 unit".
std::string DistanceText(double units);

// The routes as text, one line per flight and per leg, for readers that do
// not see the picture: "Flight 1: 3 waypoints, 2 legs" then "Leg 1, waypoint
// 1 to 2: 25 units at 10 units/min, 2.5 min".
std::string RouteLegsText(const TRoute& route);
// The same, only the first maxLegs legs, then a line that says how many more
// there are.
std::string RouteLegsText(const TRoute& route, std::size_t maxLegs);
// Its lines one by one: a flight's, and a leg's (leg i of the flight).
std::string FlightLine(const TFlightRoute& flight, std::size_t index);
std::string LegLine(const TRouteLeg& leg, std::size_t index);

} // namespace kmfm
