// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tools/kmfm-list/Svg.h"
#include "platform/CompilerWarnings.h"

#include <charconv>
#include <cstdio>

namespace kmfm::tools {

namespace {

std::string Num(double v)
{
    char buf[32];
    // Hundredths of a pixel are finer than any screen shows.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Colour(TRgb c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R, c.G, c.B);
    return buf;
}

constexpr TRgb White{255, 255, 255};
constexpr TRgb Black{0, 0, 0};

} // namespace

std::string TSvgWriter::Escaped(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += (u < 0x20 && c != '\n' && c != '\t') || u == 0x7f ? ' ' : c;
        }
    }
    return out;
}

TSvgWriter::TSvgWriter(double width, double height)
{
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           Num(width) + "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
           "\" font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\">\n";
}

TSvgWriter& TSvgWriter::Title(std::string_view utf8)
{
    out_ += "<title>" + Escaped(utf8) + "</title>\n";
    return *this;
}

TSvgWriter& TSvgWriter::Description(std::string_view utf8)
{
    out_ += "<desc>" + Escaped(utf8) + "</desc>\n";
    return *this;
}

TSvgWriter& TSvgWriter::Rect(double x, double y, double w, double h, TRgb fill)
{
    out_ += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
            "\" fill=\"" + Colour(fill) + "\"/>\n";
    return *this;
}

TSvgWriter& TSvgWriter::Line(TDrawPoint from, TDrawPoint to, TRgb stroke, double width)
{
    out_ += "<line x1=\"" + Num(from.X) + "\" y1=\"" + Num(from.Y) + "\" x2=\"" + Num(to.X) + "\" y2=\"" + Num(to.Y) +
            "\" stroke=\"" + Colour(stroke) + "\" stroke-width=\"" + Num(width) + "\" stroke-linecap=\"round\"/>\n";
    return *this;
}

TSvgWriter& TSvgWriter::Polygon(const std::vector<TDrawPoint>& points, TRgb fill)
{
    out_ += "<polygon points=\"";
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    for (std::size_t i = 0; i < points.size(); ++i)
        out_ += (i ? " " : "") + Num(points[i].X) + "," + Num(points[i].Y);
    KMFM_GCC12_FALSE_RESTRICT_END
    out_ += "\" fill=\"" + Colour(fill) + "\"/>\n";
    return *this;
}

TSvgWriter& TSvgWriter::Circle(TDrawPoint centre, double radius, TRgb fill, TRgb outline)
{
    out_ += "<circle cx=\"" + Num(centre.X) + "\" cy=\"" + Num(centre.Y) + "\" r=\"" + Num(radius) + "\" fill=\"" +
            Colour(fill) + "\" stroke=\"" + Colour(outline) + "\" stroke-width=\"1\"/>\n";
    return *this;
}

TSvgWriter& TSvgWriter::Text(TDrawPoint at, std::string_view utf8, TTextAnchor anchor, double fontSize, TRgb fill,
                             TRgb halo)
{
    const char* a = anchor == TTextAnchor::Start ? "start" : anchor == TTextAnchor::Middle ? "middle" : "end";
    // The baseline a third of the font size below the middle: the same
    // place as dominant-baseline="central", which not every viewer follows.
    // The halo is a text of its own under the text, since not every viewer
    // follows paint-order either.
    const std::string place = "<text x=\"" + Num(at.X) + "\" y=\"" + Num(at.Y + fontSize / 3) + "\" font-size=\"" +
                              Num(fontSize) + "\" text-anchor=\"" + a + "\"";
    const std::string text = Escaped(utf8);
    out_ += place + " fill=\"" + Colour(halo) + "\" stroke=\"" + Colour(halo) +
            "\" stroke-width=\"3\" stroke-linejoin=\"round\">" + text + "</text>\n";
    out_ += place + " fill=\"" + Colour(fill) + "\" stroke=\"none\">" + text + "</text>\n";
    return *this;
}

std::string TSvgWriter::Finish()
{
    return out_ + "</svg>\n";
}

std::string RouteSvg(const TRouteDrawing& d, std::string_view title, std::string_view description)
{
    TSvgWriter svg{d.Width, d.Height};
    svg.Title(title).Description(description).Rect(0, 0, d.Width, d.Height, White);
    const auto colour = [](int flight) { return flight < 0 ? Black : FlightColour(flight, false); };
    for (const auto& l : d.Lines)
        svg.Line(l.From, l.To, colour(l.Flight), l.Width);
    for (const auto& a : d.Arrows)
        svg.Polygon({a.Left, a.Tip, a.Right}, colour(a.Flight));
    for (const auto& dot : d.Dots)
        svg.Circle(dot.At, dot.Radius, colour(dot.Flight), White);
    for (const auto& t : d.Texts)
        svg.Text(t.At, t.Text, t.Anchor, d.FontSize, TextInFlightColour(t.Role) ? colour(t.Flight) : Black, White);
    return svg.Finish();
}

} // namespace kmfm::tools
