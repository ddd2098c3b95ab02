#include "mission/RouteDrawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace kmfm {

namespace {

constexpr double CoordinateSteps = 32000.0; // file coordinate steps per unit of distance

// Sizes, in pixels.
constexpr double FontSize = 11.0;
constexpr double Margin = 14.0;       // around everything
constexpr double LabelRoom = 22.0;    // beyond the outermost waypoints, for their labels
constexpr double ScaleBarRoom = 30.0; // under the map
constexpr double LegendLine = 16.0;   // one legend entry
constexpr double LegendSwatch = 22.0; // the legend's line sample
constexpr double RouteLineWidth = 2.0;
constexpr double DotRadius = 3.5;
constexpr double TickHalf = 4.0;       // the scale bar's end ticks
constexpr double ScaleBarShare = 0.25; // of the map's width, at most

// Shortest text that reads back as the same double, without a locale.
std::string Number(double v, int decimals = -1)
{
    char buf[64];
    const auto r = decimals < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                                : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// 1, 2 or 5 times a power of ten, the largest not above limit.
double NiceLength(double limit)
{
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * power <= limit)
            return step * power;
    return power;
}

struct TBounds {
    double minX{std::numeric_limits<double>::infinity()};
    double maxX{-std::numeric_limits<double>::infinity()};
    double minY{std::numeric_limits<double>::infinity()};
    double maxY{-std::numeric_limits<double>::infinity()};
};

bool SamePlace(TDrawPoint a, TDrawPoint b)
{
    return std::fabs(a.X - b.X) < 1.0 && std::fabs(a.Y - b.Y) < 1.0;
}

} // namespace

std::string LegTimeText(double minutes)
{
    return Number(minutes, 1) + " min";
}

std::string DistanceText(double units)
{
    return Number(units) + (units == 1 ? " unit" : " units");
}

TRgb FlightColour(int flight, bool darkBackground)
{
    // Blue, vermilion, green, purple, brown, teal: told apart also by most
    // colour-blind readers in the first three, and each at least 4.5:1 against
    // white (light) or against a near-black background (dark).
    static constexpr TRgb Light[] = {{0x1f, 0x5f, 0xbf}, {0xc0, 0x39, 0x2b}, {0x1e, 0x7b, 0x34},
                                     {0x7d, 0x3c, 0x98}, {0x8b, 0x4a, 0x1c}, {0x00, 0x6d, 0x77}};
    static constexpr TRgb Dark[] = {{0x7a, 0xb0, 0xff}, {0xff, 0x8a, 0x7a}, {0x6d, 0xd6, 0x85},
                                    {0xd0, 0x9c, 0xf0}, {0xe8, 0xa8, 0x70}, {0x5c, 0xd6, 0xe3}};
    constexpr int count = static_cast<int>(std::size(Light));
    const int i = ((flight % count) + count) % count;
    return darkBackground ? Dark[i] : Light[i];
}

TRouteDrawing DescribeRoute(const TRoute& route, double width, double height)
{
    TRouteDrawing d;
    d.Width = width;
    d.Height = height;
    d.FontSize = FontSize;
    d.Flights = static_cast<int>(route.Flights.size());

    TBounds b;
    for (const auto& f : route.Flights)
        for (const auto& w : f.Waypoints) {
            const double x = w.X / CoordinateSteps;
            const double y = w.Y / CoordinateSteps;
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
        }
    if (route.WaypointCount() == 0) {
        d.NoRoute = true;
        d.Texts.push_back({{width / 2, height / 2}, NoRouteText, TTextAnchor::Middle, TTextRole::Message, -1});
        return d;
    }

    // The map's box: the legend above it when there are several flights, the
    // scale bar below.
    // The legend takes at most the upper half of the picture: a mission of
    // many flights lists them in further columns, so the map stays inside.
    const int flights = static_cast<int>(route.Flights.size());
    int legendRows = 0;
    if (flights > 1) {
        const double room = std::max(LegendLine, height / 2 - Margin - LabelRoom);
        legendRows = std::min(flights, std::max(1, static_cast<int>(room / LegendLine)));
    }
    const int legendColumns = legendRows > 0 ? (flights + legendRows - 1) / legendRows : 0;
    const double legendHeight = LegendLine * legendRows;
    const double left = Margin + LabelRoom;
    const double top = Margin + legendHeight + LabelRoom;
    const double mapWidth = std::max(1.0, width - 2 * (Margin + LabelRoom));
    const double mapHeight = std::max(1.0, height - top - LabelRoom - ScaleBarRoom - Margin);
    const double spanX = b.maxX - b.minX;
    const double spanY = b.maxY - b.minY;
    // One scale for both axes: the one that fits the wider side. A route
    // that stays on one spot is drawn as if it spanned one unit.
    double ppu = std::numeric_limits<double>::infinity();
    if (spanX > 0)
        ppu = mapWidth / spanX;
    if (spanY > 0)
        ppu = std::min(ppu, mapHeight / spanY);
    if (!std::isfinite(ppu))
        ppu = std::min(mapWidth, mapHeight);
    d.PixelsPerUnit = ppu;
    const double originX = left + (mapWidth - spanX * ppu) / 2;
    const double originY = top + (mapHeight - spanY * ppu) / 2;
    const auto place = [&](const TRouteWaypoint& w) {
        return TDrawPoint{originX + (w.X / CoordinateSteps - b.minX) * ppu,
                          originY + (b.maxY - w.Y / CoordinateSteps) * ppu};
    };

    for (int fi = 0; fi < d.Flights; ++fi) {
        const TFlightRoute& f = route.Flights[static_cast<std::size_t>(fi)];
        std::vector<TDrawPoint> at;
        for (const auto& w : f.Waypoints)
            at.push_back(place(w));
        for (std::size_t i = 0; i < f.Legs.size(); ++i) {
            const TDrawPoint p = at[i];
            const TDrawPoint q = at[i + 1];
            d.Lines.push_back({p, q, fi, RouteLineWidth});
            // The time beside the leg's middle, to the left of its direction
            // (above a leg from left to right); above the point for a leg
            // that does not move on the picture.
            const double dx = q.X - p.X;
            const double dy = q.Y - p.Y;
            const double len = std::hypot(dx, dy);
            const double nx = len > 0 ? dy / len : 0;
            const double ny = len > 0 ? -dx / len : -1;
            const double off = FontSize * 0.9;
            d.Texts.push_back({{(p.X + q.X) / 2 + nx * off, (p.Y + q.Y) / 2 + ny * off},
                               LegTimeText(f.Legs[i].Minutes),
                               TTextAnchor::Middle,
                               TTextRole::LegTime,
                               fi});
        }
        // Numbered from 1; waypoints drawn on one spot share one label.
        std::vector<bool> done(at.size(), false);
        for (std::size_t i = 0; i < at.size(); ++i) {
            d.Dots.push_back({at[i], fi, DotRadius});
            if (done[i])
                continue;
            std::string label = std::to_string(i + 1);
            for (std::size_t j = i + 1; j < at.size(); ++j)
                if (!done[j] && SamePlace(at[i], at[j])) {
                    done[j] = true;
                    label += ", " + std::to_string(j + 1);
                }
            d.Texts.push_back({{at[i].X + DotRadius + 2, at[i].Y - DotRadius - FontSize / 2},
                               label,
                               TTextAnchor::Start,
                               TTextRole::WaypointNumber,
                               fi});
        }
    }

    if (legendRows > 0) {
        const double columnWidth = (width - 2 * Margin) / legendColumns;
        const double swatch = std::clamp(columnWidth - 6, 0.0, LegendSwatch);
        for (int fi = 0; fi < d.Flights; ++fi) {
            const double x = Margin + columnWidth * (fi / legendRows);
            const double y = Margin + LegendLine * (fi % legendRows + 0.5);
            d.Lines.push_back({{x, y}, {x + swatch, y}, fi, RouteLineWidth * 1.5});
            d.Texts.push_back(
                {{x + swatch + 6, y}, "Flight " + std::to_string(fi + 1), TTextAnchor::Start, TTextRole::Legend, fi});
        }
    }

    // The scale bar: a round length of at most a quarter of the map's width.
    d.ScaleBarUnits = NiceLength(mapWidth * ScaleBarShare / ppu);
    const double barY = height - Margin - ScaleBarRoom / 2;
    const double barEnd = Margin + d.ScaleBarUnits * ppu;
    d.Lines.push_back({{Margin, barY}, {barEnd, barY}, -1, 1.5});
    d.Lines.push_back({{Margin, barY - TickHalf}, {Margin, barY + TickHalf}, -1, 1.5});
    d.Lines.push_back({{barEnd, barY - TickHalf}, {barEnd, barY + TickHalf}, -1, 1.5});
    d.Texts.push_back({{barEnd + 6, barY}, DistanceText(d.ScaleBarUnits), TTextAnchor::Start, TTextRole::ScaleBar, -1});
    return d;
}

std::string RouteLegsText(const TRoute& route)
{
    if (route.WaypointCount() == 0)
        return NoRouteText;
    std::string out;
    for (std::size_t fi = 0; fi < route.Flights.size(); ++fi) {
        const TFlightRoute& f = route.Flights[fi];
        if (!out.empty())
            out += '\n';
        out += "Flight " + std::to_string(fi + 1) + ": " + std::to_string(f.Waypoints.size()) +
               (f.Waypoints.size() == 1 ? " waypoint, " : " waypoints, ") + std::to_string(f.Legs.size()) +
               (f.Legs.size() == 1 ? " leg" : " legs");
        for (std::size_t i = 0; i < f.Legs.size(); ++i) {
            const TRouteLeg& leg = f.Legs[i];
            out += "\nLeg " + std::to_string(i + 1) + ", waypoint " + std::to_string(i + 1) + " to " +
                   std::to_string(i + 2) + ": " + DistanceText(std::round(leg.Length * 100) / 100) + " at " +
                   Number(std::round(leg.Speed * 100) / 100) + " units/min, " + LegTimeText(leg.Minutes);
        }
    }
    return out;
}

} // namespace kmfm
