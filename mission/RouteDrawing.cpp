// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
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
constexpr double LegendColumn = 90.0;  // room for "Flight 1000" and its line
constexpr double LabelGap = 4.0;       // between a leg and its time
constexpr double ArrowAt = 0.6;        // of a leg's length, where its head is
constexpr double ArrowLength = 8.0;
constexpr double ArrowHalfWidth = 4.0;
constexpr double ArrowRoomOnLeg = 24.0; // shorter legs show no head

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

// Advance widths of the program's font, in thousandths of its size: Arial's
// published metrics, which its metric twin Liberation Sans shares. A letter
// not listed counts as wide.
double Advance(unsigned char c)
{
    static constexpr int Upper[26] = {667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,
                                      722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611};
    static constexpr int Lower[26] = {556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,
                                      556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500};
    if (c >= '0' && c <= '9')
        return 556;
    if (c >= 'A' && c <= 'Z')
        return Upper[c - 'A'];
    if (c >= 'a' && c <= 'z')
        return Lower[c - 'a'];
    switch (c) {
    case ' ':
    case ',':
    case '.':
    case '/':
    case ':': return 278;
    case '-':
    case '(':
    case ')': return 333;
    case '+': return 584;
    default: return 1000;
    }
}

// Arial's ascent and descent together, in sizes of the font.
constexpr double LineHeight = 1.117;

// Thousands apart, as the window writes counts: "20,000".
std::string Count(std::size_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// The picture in cells of a few pixels, each marked when a line or a label
// lies in it: a label's place is checked against what is already drawn at
// the cost of the cells it covers, however many labels came before.
class TCells {
public:
    static constexpr uint8_t Line = 1;
    static constexpr uint8_t Label = 2;

    TCells(double width, double height)
        : columns_{Cells(width)}, rows_{Cells(height)}, marks_(static_cast<std::size_t>(columns_ * rows_), 0)
    {
    }

    void MarkBox(const TDrawBox& b, uint8_t what)
    {
        ForBox(b, [&](uint8_t& cell) {
            cell |= what;
            return false;
        });
    }
    bool AnyIn(const TDrawBox& b, uint8_t what)
    {
        return ForBox(b, [&](uint8_t& cell) { return (cell & what) != 0; });
    }
    void MarkPoint(TDrawPoint p, uint8_t what)
    {
        const long c = Cell(p.X);
        const long r = Cell(p.Y);
        if (c >= 0 && r >= 0 && c < columns_ && r < rows_)
            marks_[static_cast<std::size_t>(r * columns_ + c)] |= what;
    }
    void MarkSegment(TDrawPoint p, TDrawPoint q, uint8_t what)
    {
        // Steps of half a cell: no cell the line crosses is missed by more
        // than a corner.
        const double len = std::hypot(q.X - p.X, q.Y - p.Y);
        const long steps = std::min<long>(static_cast<long>(len / (Size / 2)) + 1, 4 * (columns_ + rows_));
        for (long i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(steps);
            MarkPoint({p.X + (q.X - p.X) * t, p.Y + (q.Y - p.Y) * t}, what);
        }
    }

private:
    static constexpr double Size = 4;
    static long Cells(double extent) { return std::max(1L, static_cast<long>(std::ceil(extent / Size))); }
    static long Cell(double v) { return static_cast<long>(std::floor(v / Size)); }

    template <class F>
    bool ForBox(const TDrawBox& b, F&& visit)
    {
        const long c0 = std::max(0L, Cell(b.Left));
        const long c1 = std::min(columns_ - 1, Cell(b.Right));
        const long r0 = std::max(0L, Cell(b.Top));
        const long r1 = std::min(rows_ - 1, Cell(b.Bottom));
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c)
                if (visit(marks_[static_cast<std::size_t>(r * columns_ + c)]))
                    return true;
        return false;
    }

    long columns_;
    long rows_;
    std::vector<uint8_t> marks_;
};

TDrawBox Around(TDrawPoint centre, double w, double h)
{
    return {centre.X - w / 2, centre.Y - h / 2, centre.X + w / 2, centre.Y + h / 2};
}

bool Inside(const TDrawBox& b, double width, double height)
{
    return b.Left >= 0 && b.Top >= 0 && b.Right <= width && b.Bottom <= height;
}

// The first of the places that covers neither a label nor a line, else the
// first that covers no label; none when every one would cover a label.
bool PlaceLabel(TCells& cells, const std::vector<TDrawBox>& places, double width, double height, TDrawBox& chosen)
{
    const TDrawBox* fallback = nullptr;
    for (const TDrawBox& b : places) {
        if (!Inside(b, width, height) || cells.AnyIn(b, TCells::Label))
            continue;
        if (!cells.AnyIn(b, TCells::Line)) {
            chosen = b;
            return true;
        }
        if (!fallback)
            fallback = &b;
    }
    if (!fallback)
        return false;
    chosen = *fallback;
    return true;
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

TDrawBox TextBox(TDrawPoint at, std::string_view utf8, TTextAnchor anchor, double fontSize)
{
    double w = 0;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if ((u & 0xC0) != 0x80) // one advance for each character, not each byte
            w += Advance(u);
    }
    w = w * fontSize / 1000;
    const double h = fontSize * LineHeight;
    const double left = anchor == TTextAnchor::Start ? at.X : anchor == TTextAnchor::Middle ? at.X - w / 2 : at.X - w;
    return {left, at.Y - h / 2, left + w, at.Y + h / 2};
}

TRouteDrawing DescribeRoute(const TRoute& route, double width, double height)
{
    TRouteDrawing d;
    d.Width = width;
    d.Height = height;
    d.FontSize = FontSize;
    d.Flights = static_cast<int>(std::min<std::size_t>(route.Flights.size(), std::numeric_limits<int>::max()));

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
    // many flights lists them in further columns, as many as are wide enough
    // for their names, so the map stays inside.
    const int flights = d.Flights;
    int legendRows = 0;
    if (flights > 1) {
        const double room = std::max(LegendLine, height / 2 - Margin - LabelRoom);
        legendRows = std::min(flights, std::max(1, static_cast<int>(room / LegendLine)));
    }
    const int fittingColumns = std::max(1, static_cast<int>((width - 2 * Margin) / LegendColumn));
    const int legendColumns = legendRows > 0 ? std::min(fittingColumns, (flights - 1) / legendRows + 1) : 0;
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

    // The lines, arrows and points, flight after flight, up to the stated
    // number of legs; a flight without legs costs one.
    TCells cells{width, height};
    std::vector<std::size_t> drawnLegs(route.Flights.size(), 0);
    std::size_t budget = MaxDrawnLegs;
    for (int fi = 0; fi < flights && budget > 0; ++fi) {
        const TFlightRoute& f = route.Flights[static_cast<std::size_t>(fi)];
        if (f.Waypoints.empty())
            continue;
        const std::size_t legs = std::min(f.Legs.size(), budget);
        budget -= std::max<std::size_t>(legs, 1);
        drawnLegs[static_cast<std::size_t>(fi)] = legs;
        d.LegsDrawn += legs;
        TDrawPoint p = place(f.Waypoints[0]);
        d.Dots.push_back({p, fi, DotRadius});
        cells.MarkPoint(p, TCells::Line);
        for (std::size_t i = 0; i < legs; ++i) {
            const TDrawPoint q = place(f.Waypoints[i + 1]);
            d.Lines.push_back({p, q, fi, RouteLineWidth});
            d.Dots.push_back({q, fi, DotRadius});
            cells.MarkSegment(p, q, TCells::Line);
            // The head a little past the middle: the way back along the same
            // line has its own, a little past the middle the other way.
            const double dx = q.X - p.X;
            const double dy = q.Y - p.Y;
            const double len = std::hypot(dx, dy);
            if (len >= ArrowRoomOnLeg && d.Arrows.size() < MaxSmoothLegs) {
                const double ux = dx / len;
                const double uy = dy / len;
                const double along = len * ArrowAt + ArrowLength / 2;
                const TDrawPoint tip{p.X + ux * along, p.Y + uy * along};
                const TDrawPoint base{tip.X - ux * ArrowLength, tip.Y - uy * ArrowLength};
                d.Arrows.push_back({tip,
                                    {base.X - uy * ArrowHalfWidth, base.Y + ux * ArrowHalfWidth},
                                    {base.X + uy * ArrowHalfWidth, base.Y - ux * ArrowHalfWidth},
                                    fi});
                cells.MarkSegment(tip, d.Arrows.back().Left, TCells::Line);
                cells.MarkSegment(tip, d.Arrows.back().Right, TCells::Line);
            }
            p = q;
        }
    }
    d.Smooth = d.LegsDrawn <= MaxSmoothLegs;

    // The legend and the scale bar first: the route's labels keep off them.
    if (legendRows > 0) {
        const double columnWidth = (width - 2 * Margin) / legendColumns;
        const double swatch = std::clamp(columnWidth - 6, 0.0, LegendSwatch);
        const int slots = legendRows * legendColumns;
        // When not all fit, the last place says how many more there are.
        const int listed = flights <= slots ? flights : slots - 1;
        for (int fi = 0; fi < listed; ++fi) {
            // NOLINTNEXTLINE(bugprone-integer-division): the whole division is the column the flight is in
            const double x = Margin + columnWidth * (fi / legendRows);
            const double y = Margin + LegendLine * (fi % legendRows + 0.5);
            d.Lines.push_back({{x, y}, {x + swatch, y}, fi, RouteLineWidth * 1.5});
            d.Texts.push_back(
                {{x + swatch + 6, y}, "Flight " + std::to_string(fi + 1), TTextAnchor::Start, TTextRole::Legend, fi});
            cells.MarkBox({x, y - LegendLine / 2, x + columnWidth, y + LegendLine / 2}, TCells::Label);
        }
        if (listed < flights) {
            // NOLINTNEXTLINE(bugprone-integer-division): the column of the last place
            const double x = Margin + columnWidth * (listed / legendRows);
            const double y = Margin + LegendLine * (listed % legendRows + 0.5);
            d.Texts.push_back({{x, y},
                               "+" + Count(static_cast<std::size_t>(flights - listed)) + " more",
                               TTextAnchor::Start,
                               TTextRole::Legend,
                               -1});
        }
    }

    // The scale bar: a round length of at most a quarter of the map's width.
    d.ScaleBarUnits = NiceLength(mapWidth * ScaleBarShare / ppu);
    const double barY = height - Margin - ScaleBarRoom / 2;
    const double barEnd = Margin + d.ScaleBarUnits * ppu;
    d.Lines.push_back({{Margin, barY}, {barEnd, barY}, -1, 1.5});
    d.Lines.push_back({{Margin, barY - TickHalf}, {Margin, barY + TickHalf}, -1, 1.5});
    d.Lines.push_back({{barEnd, barY - TickHalf}, {barEnd, barY + TickHalf}, -1, 1.5});
    const TDrawText bar{{barEnd + 6, barY}, DistanceText(d.ScaleBarUnits), TTextAnchor::Start, TTextRole::ScaleBar, -1};
    cells.MarkBox(TextBox(bar.At, bar.Text, bar.Anchor, FontSize), TCells::Label);
    d.Texts.push_back(bar);

    const std::size_t legs = route.LegCount();
    if (d.LegsDrawn < legs) {
        const TDrawText note{{Margin, top - LabelRoom / 2},
                             "The first " + Count(d.LegsDrawn) + " of " + Count(legs) + " legs are drawn.",
                             TTextAnchor::Start,
                             TTextRole::Message,
                             -1};
        cells.MarkBox(TextBox(note.At, note.Text, note.Anchor, FontSize), TCells::Label);
        d.Texts.push_back(note);
    }

    // The labels, in the route's order, each where it covers no other label
    // (and no line, if it can), up to the stated number looked at.
    const double h = FontSize * LineHeight;
    std::size_t looked = 0;
    const auto label = [&](std::string text, const std::vector<TDrawBox>& places, TTextRole role, int fi) {
        ++looked;
        TDrawBox at;
        if (!PlaceLabel(cells, places, width, height, at))
            return;
        cells.MarkBox({at.Left - 1, at.Top - 1, at.Right + 1, at.Bottom + 1}, TCells::Label);
        d.Texts.push_back(
            {{(at.Left + at.Right) / 2, (at.Top + at.Bottom) / 2}, std::move(text), TTextAnchor::Middle, role, fi});
    };
    std::vector<TDrawBox> places;
    for (int fi = 0; fi < flights && looked < MaxRouteLabels; ++fi) {
        const TFlightRoute& f = route.Flights[static_cast<std::size_t>(fi)];
        const std::size_t drawn = drawnLegs[static_cast<std::size_t>(fi)];
        const std::size_t points = f.Waypoints.empty() ? 0 : drawn + 1;
        std::vector<bool> done(points, false);
        for (std::size_t i = 0; i < points && looked < MaxRouteLabels; ++i) {
            const TDrawPoint at = place(f.Waypoints[i]);
            if (!done[i]) {
                // Numbered from 1; waypoints drawn on one spot share one label.
                std::string text = std::to_string(i + 1);
                for (std::size_t j = i + 1; j < points; ++j)
                    if (!done[j] && SamePlace(at, place(f.Waypoints[j]))) {
                        done[j] = true;
                        text += ", " + std::to_string(j + 1);
                    }
                const TDrawBox box = TextBox({0, 0}, text, TTextAnchor::Start, FontSize);
                const double w = box.Right;
                const double r = DotRadius;
                places = {{at.X + r, at.Y - r - h, at.X + r + w, at.Y - r},
                          {at.X - r - w, at.Y - r - h, at.X - r, at.Y - r},
                          {at.X + r, at.Y + r, at.X + r + w, at.Y + r + h},
                          {at.X - r - w, at.Y + r, at.X - r, at.Y + r + h},
                          {at.X + r + 2, at.Y - h / 2, at.X + r + 2 + w, at.Y + h / 2},
                          {at.X - r - 2 - w, at.Y - h / 2, at.X - r - 2, at.Y + h / 2}};
                label(std::move(text), places, TTextRole::WaypointNumber, fi);
            }
            if (i < drawn && looked < MaxRouteLabels) {
                // The time beside the leg, to the left of its direction first
                // (above a leg from left to right), as far off the line as
                // the text is wide or high, so the way back's time, on the
                // other side, never meets it.
                const TDrawPoint q = place(f.Waypoints[i + 1]);
                std::string text = LegTimeText(f.Legs[i].Minutes);
                const double w = TextBox({0, 0}, text, TTextAnchor::Start, FontSize).Right;
                const double dx = q.X - at.X;
                const double dy = q.Y - at.Y;
                const double len = std::hypot(dx, dy);
                const double nx = len > 0 ? dy / len : 0;
                const double ny = len > 0 ? -dx / len : -1;
                const double off = std::fabs(nx) * w / 2 + std::fabs(ny) * h / 2 + LabelGap;
                places.clear();
                for (const double t : {0.5, 0.3, 0.7})
                    for (const double side : {1.0, -1.0})
                        places.push_back(
                            Around({at.X + dx * t + side * nx * off, at.Y + dy * t + side * ny * off}, w, h));
                label(std::move(text), places, TTextRole::LegTime, fi);
            }
        }
    }
    return d;
}

std::string FlightLine(const TFlightRoute& f, std::size_t index)
{
    return "Flight " + std::to_string(index + 1) + ": " + std::to_string(f.Waypoints.size()) +
           (f.Waypoints.size() == 1 ? " waypoint, " : " waypoints, ") + std::to_string(f.Legs.size()) +
           (f.Legs.size() == 1 ? " leg" : " legs");
}

std::string LegLine(const TRouteLeg& leg, std::size_t i)
{
    return "Leg " + std::to_string(i + 1) + ", waypoint " + std::to_string(i + 1) + " to " + std::to_string(i + 2) +
           ": " + DistanceText(std::round(leg.Length * 100) / 100) + " at " +
           Number(std::round(leg.Speed * 100) / 100) + " units/min, " + LegTimeText(leg.Minutes);
}

std::string RouteLegsText(const TRoute& route)
{
    return RouteLegsText(route, std::numeric_limits<std::size_t>::max());
}

std::string RouteLegsText(const TRoute& route, std::size_t maxLegs)
{
    if (route.WaypointCount() == 0)
        return NoRouteText;
    std::string out;
    std::size_t given = 0;
    for (std::size_t fi = 0; fi < route.Flights.size(); ++fi) {
        const TFlightRoute& f = route.Flights[fi];
        if (given + f.Legs.size() > maxLegs && given < route.LegCount()) {
            out += "\nand " + Count(route.LegCount() - given) + " more legs";
            break;
        }
        if (!out.empty())
            out += '\n';
        out += FlightLine(f, fi);
        for (std::size_t i = 0; i < f.Legs.size(); ++i)
            out += '\n' + LegLine(f.Legs[i], i);
        given += f.Legs.size();
    }
    return out;
}

} // namespace kmfm
