#include "ui/URoute.h"

#include "mission/RouteDrawing.h"
#include "mission/Text1252.h"
#include "widgets/Controls.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace kmfm::ui {

namespace {

constexpr const char* NoMissionText = "No mission selected.";
// As the details panel shows the flight time.
constexpr const char* FlightTimeSuffix = " minutes (Approx.)";

QColor ToColor(TRgb c)
{
    return QColor{c.R, c.G, c.B};
}

bool IsDark(const QColor& background)
{
    return background.lightnessF() < 0.5;
}

QString Plural(std::size_t n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

} // namespace

TRouteView::TRouteView(QWidget* parent) : QWidget{parent}
{
    setObjectName(QStringLiteral("pbRoute"));
    setAccessibleName(QStringLiteral("Route picture"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus); // a screen reader reaches the legs by the keyboard
    SetMessage(QString{});
}

QSize TRouteView::sizeHint() const
{
    return {520, 380};
}

QSize TRouteView::minimumSizeHint() const
{
    return {240, 180};
}

void TRouteView::SetRoute(const TRoute& route)
{
    route_ = route;
    message_.clear();
    setAccessibleDescription(QString::fromUtf8(RouteLegsText(route_)));
    update();
}

void TRouteView::SetMessage(const QString& message)
{
    route_ = {};
    message_ = message;
    setAccessibleDescription(message);
    update();
}

void TRouteView::paintEvent(QPaintEvent*)
{
    QPainter p{this};
    // Painted as vectors at the screen's own scale: crisp at any factor.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor background = palette().color(QPalette::Base);
    const QColor foreground = palette().color(QPalette::Text);
    const bool dark = IsDark(background);
    p.fillRect(rect(), background);

    TRouteDrawing d;
    if (message_.isEmpty()) {
        d = DescribeRoute(route_, width(), height());
    } else {
        d.Width = width();
        d.Height = height();
        d.FontSize = 11;
    }
    const auto colour = [&](int flight) { return flight < 0 ? foreground : ToColor(FlightColour(flight, dark)); };

    for (const auto& l : d.Lines) {
        p.setPen(QPen{colour(l.Flight), l.Width, Qt::SolidLine, Qt::RoundCap});
        p.drawLine(QPointF{l.From.X, l.From.Y}, QPointF{l.To.X, l.To.Y});
    }
    for (const auto& dot : d.Dots) {
        p.setPen(QPen{background, 1.0});
        p.setBrush(colour(dot.Flight));
        p.drawEllipse(QPointF{dot.At.X, dot.At.Y}, dot.Radius, dot.Radius);
    }
    p.setBrush(Qt::NoBrush);

    QFont font = ArialFont(static_cast<int>(std::lround(d.FontSize)));
    p.setFont(font);
    const QFontMetricsF metrics{font};
    const auto drawText = [&](QPointF at, const QString& text, TTextAnchor anchor, const QColor& ink) {
        const double w = metrics.horizontalAdvance(text);
        const double x = anchor == TTextAnchor::Start    ? at.x()
                         : anchor == TTextAnchor::Middle ? at.x() - w / 2
                                                         : at.x() - w;
        const QPointF baseline{x, at.y() + (metrics.ascent() - metrics.descent()) / 2};
        // A halo of the background keeps a text readable over a line.
        QPainterPath path;
        path.addText(baseline, font, text);
        p.setPen(QPen{background, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
        p.drawPath(path);
        p.setPen(ink);
        p.drawText(baseline, text);
    };
    if (!message_.isEmpty()) {
        // The reader's error may be long: wrapped inside the picture.
        p.setPen(foreground);
        p.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }
    for (const auto& t : d.Texts)
        drawText(QPointF{t.At.X, t.At.Y}, QString::fromUtf8(t.Text), t.Anchor,
                 TextInFlightColour(t.Role) ? colour(t.Flight) : foreground);
}

TfrmRoute::TfrmRoute(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmRoute"));
    setWindowTitle(QString::fromLatin1(RouteWindowCaption));
    setFont(ArialFont(13));
    setMinimumSize(320, 260);
    SetOuterSize(560, 480);

    lblRouteMission = new QLabel{this};
    lblRouteMission->setObjectName(QStringLiteral("lblRouteMission"));
    lblRouteMission->setFont(ArialFont(13, true));
    lblRouteMission->setTextFormat(Qt::PlainText);
    pbRoute = new TRouteView{this};
    lblRouteSummary = new QLabel{this};
    lblRouteSummary->setObjectName(QStringLiteral("lblRouteSummary"));
    lblRouteSummary->setTextFormat(Qt::PlainText);
    lblRouteSummary->setWordWrap(true);

    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblRouteMission);
    layout->addWidget(pbRoute, 1);
    layout->addWidget(lblRouteSummary);
}

void TfrmRoute::ShowMission(const std::string& path)
{
    path_ = path;
    stale_ = true;
    if (isVisible())
        Reload();
}

void TfrmRoute::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (stale_)
        Reload();
}

void TfrmRoute::Reload()
{
    stale_ = false;
    lblRouteMission->clear();
    lblRouteSummary->clear();
    if (path_.empty()) {
        pbRoute->SetMessage(QString::fromLatin1(NoMissionText));
        return;
    }
    try {
        mission_.LoadWithRoute(path_, route_);
    } catch (const std::exception& e) {
        // Shown here, not in a box: the window follows the selection, and a
        // box for each unreadable file passed on the way would be in the way.
        pbRoute->SetMessage(QString::fromUtf8(NameToUtf8(e.what())));
        return;
    }
    lblRouteMission->setText(QString::fromUtf8(Win1252ToUtf8(mission_.Title)).trimmed());
    pbRoute->SetRoute(route_);
    if (route_.WaypointCount() == 0) {
        lblRouteSummary->setText(QString::fromLatin1(NoRouteText));
        return;
    }
    lblRouteSummary->setText(Plural(route_.WaypointCount(), "waypoint", "waypoints") + QStringLiteral(", ") +
                             Plural(route_.LegCount(), "leg", "legs") + QStringLiteral(".   Distance: ") +
                             QString::fromUtf8(DistanceText(std::round(route_.Distance() * 10) / 10)) +
                             QStringLiteral(".   Flight Time: ") + QString::number(mission_.FTime) +
                             QString::fromLatin1(FlightTimeSuffix));
}

void TfrmRoute::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

} // namespace kmfm::ui
