// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Draws the program's pictures: the eight time-of-day pictures, the five side
// pictures, the two start-button strips, the three pictures built into the
// main window and the program icon (for the window and, at eight sizes and
// as a scalable SVG, for the desktop's icon theme). Run by hand after
// changing a drawing; the output is committed.
//
//   kmfm-media-gen <Media folder> [--preview sheet.png]
//
// Every bitmap is a 24-bit Windows BMP. The button pictures' bottom-left pixel
// holds the key colour, which the program draws transparent; the grid's
// pictures are drawn as they are, so they are opaque, on the grid's white. Shapes are drawn four
// times larger and scaled down, so edges are smooth; a half-covered edge pixel
// is blended with a neutral grey rather than with the key colour, so no
// magenta fringe can show.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QSvgGenerator>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int Scale = 4;
const QColor Key{255, 0, 255};
const QColor Matte{200, 200, 200};
const QColor Outline{48, 48, 48};

using Drawing = std::function<void(QPainter&)>;

// Runs a drawing in a canvas `size` pixels wide and high, in units of final
// pixels, and returns it scaled down with its alpha channel.
QImage Render(QSize size, const Drawing& draw)
{
    QImage big{size * Scale, QImage::Format_ARGB32_Premultiplied};
    big.fill(Qt::transparent);
    QPainter p{&big};
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Scale, Scale);
    draw(p);
    p.end();
    return big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
}

// Opaque pixels keep their colour, faint ones become the key, the rest are
// blended with the matte grey. No drawn pixel may equal the key by chance.
QImage Flatten(const QImage& argb)
{
    QImage out{argb.size(), QImage::Format_RGB32};
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            const double a = c.alphaF();
            QColor result = Key;
            if (a >= 0.3) {
                const auto mix = [a](int fg, int bg) { return int(fg * a + bg * (1.0 - a) + 0.5); };
                result = QColor{mix(c.red(), Matte.red()), mix(c.green(), Matte.green()), mix(c.blue(), Matte.blue())};
                if (result == Key)
                    result.setGreen(1);
            }
            out.setPixelColor(x, y, result);
        }
    }
    return out;
}

// A grid picture: every pixel blended onto the grid's white, nothing keyed.
QImage Opaque(const QImage& argb)
{
    QImage out{argb.size(), QImage::Format_RGB32};
    out.fill(Qt::white);
    QPainter p{&out};
    p.drawImage(0, 0, argb);
    p.end();
    return out;
}

void Save(const QImage& image, const QString& path, bool keyed)
{
    if (keyed && image.pixelColor(0, image.height() - 1) != Key) {
        std::fprintf(stderr, "%s: bottom-left pixel is not the key colour\n", qPrintable(path));
        std::exit(1);
    }
    if (!image.save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// ---- shapes --------------------------------------------------------------

QPainterPath Cloud(QPointF at, double s)
{
    // A flat-bottomed cloud: three puffs on a rounded base, s = width.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF{at.x(), at.y() + s * 0.30, s, s * 0.32}, s * 0.16, s * 0.16);
    path.addEllipse(QRectF{at.x() + s * 0.10, at.y() + s * 0.12, s * 0.36, s * 0.36});
    path.addEllipse(QRectF{at.x() + s * 0.34, at.y(), s * 0.44, s * 0.44});
    path.addEllipse(QRectF{at.x() + s * 0.62, at.y() + s * 0.18, s * 0.30, s * 0.30});
    return path.simplified();
}

void DrawCloud(QPainter& p, QPointF at, double s, QColor fill, QColor edge)
{
    p.setPen(QPen{edge, 0.7});
    p.setBrush(fill);
    p.drawPath(Cloud(at, s));
}

void DrawSun(QPainter& p, QPointF c, double r, QColor fill, bool rays)
{
    if (rays) {
        p.setPen(QPen{QColor{255, 170, 0}, 1.1, Qt::SolidLine, Qt::RoundCap});
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45.0);
            p.drawLine(QPointF{0, -r - 1.0}, QPointF{0, -r - 2.6});
            p.restore();
        }
    }
    p.setPen(QPen{QColor{230, 120, 0}, 0.6});
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

void DrawMoon(QPainter& p, QPointF c, double r, QColor sky)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor{250, 240, 160});
    p.drawEllipse(c, r, r);
    p.setBrush(sky);
    p.drawEllipse(c + QPointF{r * 0.55, -r * 0.35}, r * 0.85, r * 0.85);
}

void Star(QPainter& p, QPointF c, double r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor{255, 255, 235});
    p.drawEllipse(c, r, r);
}

// A five-pointed star centred at c with outer radius r, one point at angle deg.
QPainterPath FivePointStar(QPointF c, double r, double deg)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double rad = (deg + i * 36.0) * 3.14159265358979 / 180.0;
        const double len = (i % 2 == 0) ? r : r * 0.40;
        const QPointF pt = c + QPointF{std::cos(rad) * len, std::sin(rad) * len};
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// ---- time of day -----------------------------------------------------------

// The 16x16 sky tile: a square with rounded corners and a dark rim, so the
// picture stands out on a white row and on the highlighted one alike.
QPainterPath TileShape()
{
    QPainterPath path;
    path.addRoundedRect(QRectF{0.5, 0.5, 15.0, 15.0}, 2.6, 2.6);
    return path;
}

struct TSky {
    QColor top, bottom;
};

QImage TimeOfDay(int kind, bool cloudy)
{
    // kind: 0 day, 1 night, 2 dawn, 3 dusk
    const TSky skies[4] = {
        {QColor{40, 130, 230}, QColor{150, 210, 255}},
        {QColor{8, 16, 56}, QColor{30, 52, 110}},
        {QColor{110, 160, 230}, QColor{255, 205, 130}},
        {QColor{60, 36, 110}, QColor{235, 95, 55}},
    };
    const TSky sky = skies[kind];
    const QImage argb = Render(QSize{16, 16}, [&](QPainter& p) {
        const QPainterPath tile = TileShape();
        QLinearGradient g{0, 0, 0, 16};
        g.setColorAt(0, sky.top);
        g.setColorAt(1, sky.bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(tile);
        p.save();
        p.setClipPath(tile);
        switch (kind) {
        case 0:
            DrawSun(p, cloudy ? QPointF{6.0, 6.0} : QPointF{8.0, 8.0}, cloudy ? 3.2 : 3.4, QColor{255, 214, 30}, true);
            break;
        case 1:
            DrawMoon(p, cloudy ? QPointF{6.0, 5.6} : QPointF{7.4, 7.6}, cloudy ? 3.6 : 4.4, sky.top.lighter(150));
            Star(p, QPointF{12.6, 3.4}, 0.75);
            if (!cloudy) {
                Star(p, QPointF{3.4, 3.2}, 0.6);
                Star(p, QPointF{12.0, 11.8}, 0.6);
            }
            break;
        case 2: // the sun rises: a half disc on the horizon, light above
            DrawSun(p, QPointF{8.0, 11.6}, 4.0, QColor{255, 200, 40}, true);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor{60, 110, 50});
            p.drawRect(QRectF{0, 11.6, 16, 5});
            break;
        case 3: // the sun sets: a deep red half disc, the first star out
            DrawSun(p, QPointF{8.0, 11.6}, 4.0, QColor{230, 50, 30}, false);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor{40, 40, 60});
            p.drawRect(QRectF{0, 11.6, 16, 5});
            Star(p, QPointF{3.2, 3.2}, 0.7);
            break;
        }
        if (cloudy) {
            const bool dark = kind == 1 || kind == 3;
            const QColor fill = dark ? QColor{150, 158, 175} : QColor{250, 250, 252};
            const QColor edge = dark ? QColor{90, 96, 115} : QColor{120, 130, 150};
            DrawCloud(p, QPointF{3.0, kind >= 2 ? 4.2 : 6.0}, 12.6, fill, edge);
        }
        p.restore();
        p.setPen(QPen{Outline, 1.0});
        p.setBrush(Qt::NoBrush);
        p.drawPath(tile);
    });
    return Opaque(argb);
}

// ---- flags -----------------------------------------------------------------

// Flags fill rows 1 to 14 with a dark rim; rows 0 and 15 are the grid's white.
constexpr QRectF FlagArea{1.0, 2.0, 14.0, 12.0};

QImage Flag(const std::function<void(QPainter&, QRectF)>& field)
{
    const QImage argb = Render(QSize{16, 16}, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Outline);
        p.drawRect(QRectF{0, 1, 16, 14});
        p.save();
        p.setClipRect(FlagArea);
        field(p, FlagArea);
        p.restore();
    });
    return Opaque(argb);
}

void Bands(QPainter& p, QRectF r, const std::vector<QColor>& colours)
{
    const double h = r.height() / colours.size();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF{r.x(), r.y() + h * i, r.width(), h});
    }
}

QImage Russia()
{
    return Flag([](QPainter& p, QRectF r) {
        Bands(p, r, {QColor{255, 255, 255}, QColor{0, 57, 166}, QColor{213, 43, 30}});
    });
}

QImage Ukraine()
{
    return Flag([](QPainter& p, QRectF r) { Bands(p, r, {QColor{0, 87, 183}, QColor{255, 215, 0}}); });
}

QImage Usa()
{
    return Flag([](QPainter& p, QRectF r) {
        std::vector<QColor> stripes;
        for (int i = 0; i < 12; ++i)
            stripes.push_back(i % 2 == 0 ? QColor{190, 20, 40} : QColor{255, 255, 255});
        Bands(p, r, stripes);
        const QRectF canton{r.x(), r.y(), 7.0, 7.0};
        p.setBrush(QColor{20, 40, 120});
        p.drawRect(canton);
        p.setBrush(QColor{255, 255, 255});
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF{canton.x() + 1.0 + col * 2.0, canton.y() + 1.0 + row * 2.0, 1.0, 1.0});
    });
}

QImage Turkey()
{
    return Flag([](QPainter& p, QRectF r) {
        const QColor red{227, 10, 23};
        p.setBrush(red);
        p.drawRect(r);
        const QPointF c = r.center() + QPointF{-1.6, 0.0};
        p.setBrush(Qt::white);
        p.drawEllipse(c, 3.8, 3.8);
        p.setBrush(red);
        p.drawEllipse(c + QPointF{1.0, 0.0}, 3.0, 3.0);
        p.setBrush(Qt::white);
        p.drawPath(FivePointStar(c + QPointF{5.1, 0.0}, 2.7, 180.0));
    });
}

QImage Unknown()
{
    return Flag([](QPainter& p, QRectF r) {
        p.setBrush(QColor{205, 205, 210});
        p.drawRect(r);
        QFont font{QStringLiteral("Liberation Sans")};
        font.setPixelSize(14);
        font.setBold(true);
        QPainterPath q;
        q.addText(0, 0, font, QStringLiteral("?"));
        const QRectF b = q.boundingRect();
        q.translate(r.center() - b.center());
        p.setBrush(QColor{20, 20, 70});
        p.drawPath(q);
    });
}

// ---- button pictures -----------------------------------------------------

constexpr int Glyph = 24;

// Windows-style disabled look of a drawn glyph: its shape in grey with a
// white copy one pixel down and right.
QImage DisabledOf(const QImage& argb)
{
    QImage out{argb.size(), QImage::Format_ARGB32};
    out.fill(Qt::transparent);
    const auto covered = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < argb.width() && y < argb.height() && qAlpha(argb.pixel(x, y)) >= 110;
    };
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            if (covered(x, y)) {
                // Keep the inner detail, greyed and washed out.
                const int grey = 100 + qGray(argb.pixel(x, y)) * 45 / 100;
                out.setPixelColor(x, y, QColor{grey, grey, grey});
            } else if (covered(x - 1, y - 1))
                out.setPixelColor(x, y, QColor{255, 255, 255});
        }
    return out;
}

// Normal and disabled images side by side.
QImage Strip(const QImage& normal)
{
    const QImage disabled = DisabledOf(normal);
    QImage strip{normal.width() * 2, normal.height(), QImage::Format_ARGB32};
    strip.fill(Qt::transparent);
    QPainter p{&strip};
    p.drawImage(0, 0, normal);
    p.drawImage(normal.width(), 0, disabled);
    p.end();
    return Flatten(strip);
}

QPainterPath Aircraft(QPointF c, double s)
{
    // Top view, nose up, swept wings; s = span.
    const double h = s / 2.0;
    QPainterPath path;
    path.moveTo(c + QPointF{0, -h}); // nose
    path.lineTo(c + QPointF{h * 0.16, -h * 0.45});
    path.lineTo(c + QPointF{h * 0.16, -h * 0.10});
    path.lineTo(c + QPointF{h, h * 0.30}); // wing tip
    path.lineTo(c + QPointF{h, h * 0.48});
    path.lineTo(c + QPointF{h * 0.16, h * 0.30});
    path.lineTo(c + QPointF{h * 0.14, h * 0.70});
    path.lineTo(c + QPointF{h * 0.50, h * 0.92}); // tail
    path.lineTo(c + QPointF{h * 0.50, h * 1.02});
    path.lineTo(c + QPointF{0, h * 0.92});
    path.lineTo(c + QPointF{-h * 0.50, h * 1.02});
    path.lineTo(c + QPointF{-h * 0.50, h * 0.92});
    path.lineTo(c + QPointF{-h * 0.14, h * 0.70});
    path.lineTo(c + QPointF{-h * 0.16, h * 0.30});
    path.lineTo(c + QPointF{-h, h * 0.48});
    path.lineTo(c + QPointF{-h, h * 0.30});
    path.lineTo(c + QPointF{-h * 0.16, -h * 0.10});
    path.lineTo(c + QPointF{-h * 0.16, -h * 0.45});
    path.closeSubpath();
    return path;
}

QImage MissionGlyph()
{
    return Render(QSize{Glyph, Glyph}, [](QPainter& p) {
        p.setPen(QPen{QColor{10, 25, 70}, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
        QLinearGradient g{0, 0, Glyph, 0};
        g.setColorAt(0, QColor{70, 110, 190});
        g.setColorAt(1, QColor{30, 60, 140});
        p.setBrush(g);
        p.drawPath(Aircraft(QPointF{12.0, 11.0}, 21.0));
    });
}

QImage VideoGlyph()
{
    return Render(QSize{Glyph, Glyph}, [](QPainter& p) {
        // A strip of film with a play mark on its frame.
        p.setPen(QPen{QColor{20, 20, 20}, 0.8});
        p.setBrush(QColor{50, 50, 55});
        p.drawRoundedRect(QRectF{1.5, 3.5, 21.0, 17.0}, 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor{235, 235, 235});
        for (int i = 0; i < 5; ++i) {
            p.drawRect(QRectF{3.0 + i * 4.0, 4.8, 2.2, 1.8});
            p.drawRect(QRectF{3.0 + i * 4.0, 17.4, 2.2, 1.8});
        }
        p.setBrush(QColor{120, 180, 240});
        p.drawRect(QRectF{3.0, 8.0, 18.0, 8.0});
        QPainterPath play;
        play.moveTo(9.5, 8.8);
        play.lineTo(15.5, 12.0);
        play.lineTo(9.5, 15.2);
        play.closeSubpath();
        p.setBrush(QColor{200, 30, 30});
        p.drawPath(play);
    });
}

QImage FilterGlyph()
{
    return Render(QSize{Glyph, Glyph}, [](QPainter& p) {
        // A funnel.
        QPainterPath funnel;
        funnel.moveTo(2.5, 4.0);
        funnel.lineTo(21.5, 4.0);
        funnel.lineTo(14.0, 12.5);
        funnel.lineTo(14.0, 19.0);
        funnel.lineTo(10.0, 21.5);
        funnel.lineTo(10.0, 12.5);
        funnel.closeSubpath();
        QLinearGradient g{0, 0, Glyph, 0};
        g.setColorAt(0, QColor{250, 200, 60});
        g.setColorAt(1, QColor{210, 140, 20});
        p.setPen(QPen{QColor{110, 60, 0}, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
        p.setBrush(g);
        p.drawPath(funnel);
        p.setBrush(QColor{255, 240, 190});
        p.drawEllipse(QRectF{3.0, 2.6, 18.0, 3.0});
    });
}

QImage FolderGlyph()
{
    return Render(QSize{Glyph, Glyph}, [](QPainter& p) {
        const QPen edge{QColor{120, 80, 0}, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
        p.setPen(edge);
        p.setBrush(QColor{220, 170, 40});
        QPainterPath back;
        back.moveTo(2.0, 5.0);
        back.lineTo(8.0, 5.0);
        back.lineTo(10.0, 7.0);
        back.lineTo(19.0, 7.0);
        back.lineTo(19.0, 19.5);
        back.lineTo(2.0, 19.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor{255, 215, 90});
        QPainterPath front;
        front.moveTo(5.0, 10.5);
        front.lineTo(22.5, 10.5);
        front.lineTo(19.0, 19.5);
        front.lineTo(2.0, 19.5);
        front.closeSubpath();
        p.drawPath(front);
        // The arrow: go somewhere else.
        p.setPen(QPen{QColor{0, 110, 30}, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
        p.drawLine(QPointF{12.0, 4.0}, QPointF{19.0, 4.0});
        p.drawLine(QPointF{16.5, 1.6}, QPointF{19.2, 4.0});
        p.drawLine(QPointF{16.5, 6.4}, QPointF{19.2, 4.0});
    });
}

QImage StartGlyph()
{
    return Render(QSize{Glyph, Glyph}, [](QPainter& p) {
        QPainterPath go;
        go.moveTo(6.0, 3.5);
        go.lineTo(20.0, 12.0);
        go.lineTo(6.0, 20.5);
        go.closeSubpath();
        QLinearGradient g{0, 0, 0, Glyph};
        g.setColorAt(0, QColor{90, 210, 90});
        g.setColorAt(1, QColor{20, 140, 40});
        p.setPen(QPen{QColor{0, 80, 20}, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
        p.setBrush(g);
        p.drawPath(go);
    });
}

// The program icon, drawn on a 32-unit canvas: the window's icon, the
// desktop's icons at every size and the scalable one are one drawing.
void DrawProgramIcon(QPainter& p)
{
    QLinearGradient g{0, 0, 0, 32};
    g.setColorAt(0, QColor{70, 140, 230});
    g.setColorAt(1, QColor{20, 60, 150});
    p.setPen(QPen{QColor{10, 30, 80}, 1.0});
    p.setBrush(g);
    p.drawEllipse(QRectF{1.0, 1.0, 30.0, 30.0});
    p.setPen(QPen{QColor{10, 30, 80}, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
    p.setBrush(QColor{250, 250, 250});
    p.drawPath(Aircraft(QPointF{16.0, 14.5}, 22.0));
}

QImage ProgramIcon(int size)
{
    return Render(QSize{size, size}, [size](QPainter& p) {
        p.scale(size / 32.0, size / 32.0);
        DrawProgramIcon(p);
    });
}

// The same drawing as an SVG document of 32 x 32 units.
bool SaveScalableIcon(const QString& path)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize{32, 32});
    svg.setViewBox(QRectF{0, 0, 32, 32});
    svg.setTitle(QStringLiteral("Korvane Mission File Manager"));
    svg.setDescription(QStringLiteral("The program icon: an aircraft seen from above on a blue disc"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    DrawProgramIcon(p);
    return p.end();
}

// ---- preview ---------------------------------------------------------------

QImage Keyed(const QImage& bmp)
{
    QImage out = bmp.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = bmp.pixel(0, bmp.height() - 1);
    if (QColor{key} != Key)
        return out;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if ((bmp.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF))
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
    return out;
}

// Each picture at its own size on white, on the selection blue and on the
// button grey, then the same row enlarged eight times.
void WritePreview(const std::vector<QImage>& pictures, const QString& path)
{
    const QColor backs[3] = {Qt::white, QColor{0, 0, 128}, QColor{230, 230, 230}};
    constexpr int Zoom = 8;
    int width = 0;
    for (const QImage& img : pictures)
        width += img.width() + 4;
    QImage sheet{QSize{width * Zoom + 8, 3 * (34 + 34 * Zoom)}, QImage::Format_RGB32};
    sheet.fill(QColor{160, 160, 160});
    QPainter p{&sheet};
    for (int b = 0; b < 3; ++b) {
        const int top = b * (34 + 34 * Zoom);
        p.fillRect(QRect{0, top, sheet.width(), 34 + 34 * Zoom - 4}, backs[b]);
        int x = 4;
        for (const QImage& img : pictures) {
            const QImage keyed = Keyed(img);
            p.drawImage(x, top + 4, keyed);
            p.drawImage(QRect{x * Zoom, top + 34, keyed.width() * Zoom, keyed.height() * Zoom}, keyed);
            x += img.width() + 4;
        }
    }
    p.end();
    sheet.save(path);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app{argc, argv};
    if (argc < 2) {
        std::fprintf(stderr, "usage: kmfm-media-gen <Media folder> [--preview sheet.png]\n");
        return 2;
    }
    const QDir media{QString::fromLocal8Bit(argv[1])};
    QDir{}.mkpath(media.filePath(QStringLiteral("window")));

    std::vector<QImage> all;
    // Grid pictures first, then the button pictures (keyed).
    bool keyed = false;
    const auto out = [&](const QImage& image, const QString& name) {
        Save(image, media.filePath(name), keyed);
        all.push_back(image);
    };
    const char* times[4] = {"Day", "Night", "Dawn", "Dusk"};
    for (int cloudy = 0; cloudy < 2; ++cloudy)
        for (int kind = 0; kind < 4; ++kind)
            out(TimeOfDay(kind, cloudy != 0),
                QString::fromLatin1(times[kind]) + (cloudy ? QStringLiteral("clouds.bmp") : QStringLiteral(".bmp")));
    out(Unknown(), QStringLiteral("Unknown.bmp"));
    out(Russia(), QStringLiteral("Russia.bmp"));
    out(Ukraine(), QStringLiteral("Ukraine.bmp"));
    out(Usa(), QStringLiteral("USA.bmp"));
    out(Turkey(), QStringLiteral("Turkey.bmp"));
    keyed = true;
    out(Strip(MissionGlyph()), QStringLiteral("Misico.bmp"));
    out(Strip(VideoGlyph()), QStringLiteral("Trkico.bmp"));
    out(Strip(FilterGlyph()), QStringLiteral("window/FilterGlyph.bmp"));
    out(Flatten(FolderGlyph()), QStringLiteral("window/ChangeDirGlyph.bmp"));
    out(Strip(StartGlyph()), QStringLiteral("window/StartGlyph.bmp"));

    const QImage icon = ProgramIcon(32);
    if (!icon.save(media.filePath(QStringLiteral("window/kmfm.png")), "PNG")) {
        std::fprintf(stderr, "cannot write the program icon\n");
        return 1;
    }
    // The desktop's icon theme, laid out as it is installed; the icons are
    // named after the application id, as software centres look them up.
    const QString iconName = QStringLiteral("org.example.kmfm");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
        QDir{}.mkpath(media.filePath(folder));
        if (!ProgramIcon(size).save(media.filePath(folder + QLatin1Char('/') + iconName + QStringLiteral(".png")),
                                    "PNG")) {
            std::fprintf(stderr, "cannot write the %dx%d program icon\n", size, size);
            return 1;
        }
    }
    const QString scalable = QStringLiteral("icons/hicolor/scalable/apps");
    QDir{}.mkpath(media.filePath(scalable));
    if (!SaveScalableIcon(media.filePath(scalable + QLatin1Char('/') + iconName + QStringLiteral(".svg")))) {
        std::fprintf(stderr, "cannot write the scalable program icon\n");
        return 1;
    }

    if (argc >= 4 && QString::fromLatin1(argv[2]) == QStringLiteral("--preview")) {
        all.push_back(icon);
        WritePreview(all, QString::fromLocal8Bit(argv[3]));
    }
    return 0;
}
