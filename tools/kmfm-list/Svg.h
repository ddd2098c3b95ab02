// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A small SVG writer: just the elements the route picture needs, with every
// text escaped for XML. Standard C++ only, so kmfm-list links no GUI library.
#include "mission/RouteDrawing.h"

#include <string>
#include <string_view>
#include <vector>

namespace kmfm::tools {

class TSvgWriter {
public:
    TSvgWriter(double width, double height);

    TSvgWriter& Title(std::string_view utf8);
    TSvgWriter& Description(std::string_view utf8);
    TSvgWriter& Rect(double x, double y, double w, double h, TRgb fill);
    TSvgWriter& Line(TDrawPoint from, TDrawPoint to, TRgb stroke, double width);
    TSvgWriter& Polygon(const std::vector<TDrawPoint>& points, TRgb fill);
    TSvgWriter& Circle(TDrawPoint centre, double radius, TRgb fill, TRgb outline);
    // A text with its point at the line's vertical middle; halo is the
    // colour of a thin outline drawn under it.
    TSvgWriter& Text(TDrawPoint at, std::string_view utf8, TTextAnchor anchor, double fontSize, TRgb fill, TRgb halo);

    // The document, closed.
    std::string Finish();

    // utf8 as XML character data or attribute text: markup characters as
    // entities, and the control characters XML 1.0 cannot hold as blanks.
    static std::string Escaped(std::string_view utf8);

private:
    std::string out_;
};

// The route picture as the route window paints it on a light background.
std::string RouteSvg(const TRouteDrawing& drawing, std::string_view title, std::string_view description);

} // namespace kmfm::tools
