// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/URoute.h"

#include "mission/Text1252.h"
#include "widgets/Controls.h"
#include "widgets/GroupTransient.h"
#include "widgets/Placement.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

namespace kmfm::ui {

namespace {

constexpr const char* NoMissionText = "No mission selected.";
// As the details panel shows the flight time.
constexpr const char* FlightTimeSuffix = " minutes (Approx.)";
// The picture's description for screen readers gives this many legs; the
// list below the picture gives them all.
constexpr std::size_t DescribedLegs = 500;
constexpr int OuterWidth = 560;
constexpr int OuterHeight = 540;
// Between the main window's frame and this one's.
constexpr int BesideGap = 8;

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

QPointF At(TDrawPoint p)
{
    return {p.X, p.Y};
}

// A waypoint's dot, drawn once for each colour and copied to every place.
QImage DotSprite(double radius, const QColor& fill, const QColor& outline, qreal scale)
{
    const double side = 2 * radius + 2;
    const int pixels = static_cast<int>(std::ceil(side * scale));
    QImage sprite{pixels, pixels, QImage::Format_ARGB32_Premultiplied};
    sprite.setDevicePixelRatio(scale);
    sprite.fill(Qt::transparent);
    QPainter p{&sprite};
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen{outline, 1.0});
    p.setBrush(fill);
    const double centre = pixels / scale / 2;
    p.drawEllipse(QPointF{centre, centre}, radius, radius);
    return sprite;
}

} // namespace

std::optional<QRect> RoutePlace(const QRect& mainFrame, const QRect& available, QSize outer, QSize least)
{
    const int height = std::clamp(outer.height(), least.height(), available.height());
    const int top = std::max(available.top(), std::min(mainFrame.top(), available.bottom() + 1 - height));
    const int rightRoom = available.right() + 1 - (mainFrame.right() + 1 + BesideGap);
    if (rightRoom >= least.width())
        return QRect{mainFrame.right() + 1 + BesideGap, top, std::min(outer.width(), rightRoom), height};
    const int leftRoom = mainFrame.left() - BesideGap - available.left();
    if (leftRoom >= least.width()) {
        const int width = std::min(outer.width(), leftRoom);
        return QRect{mainFrame.left() - BesideGap - width, top, width, height};
    }
    return std::nullopt;
}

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
    return {520, 360};
}

QSize TRouteView::minimumSizeHint() const
{
    return {240, 160};
}

void TRouteView::SetRoute(std::shared_ptr<const TRoute> route)
{
    // The same mission read again (the selection came back to it) keeps
    // its picture.
    const bool same = route_ && route && message_.isEmpty() && *route_ == *route;
    route_ = std::move(route);
    message_.clear();
    if (same)
        return;
    picture_ = {};
    setAccessibleDescription(QString::fromUtf8(route_ ? RouteLegsText(*route_, DescribedLegs) : std::string{}));
    update();
}

void TRouteView::SetMessage(const QString& message)
{
    route_.reset();
    message_ = message;
    picture_ = {};
    setAccessibleDescription(message);
    update();
}

void TRouteView::resizeEvent(QResizeEvent* event)
{
    picture_ = {};
    QWidget::resizeEvent(event);
}

void TRouteView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        picture_ = {};
    QWidget::changeEvent(event);
}

void TRouteView::paintEvent(QPaintEvent*)
{
    QPainter p{this};
    const qreal scale = p.device()->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * scale).toSize();
    if (picture_.isNull() || picture_.size() != pixels || picture_.devicePixelRatio() != scale)
        Build(scale);
    p.drawImage(QPointF{0, 0}, picture_);
}

void TRouteView::Build(qreal scale)
{
    ++builds_;
    picture_ = QImage{(QSizeF(size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied};
    picture_.setDevicePixelRatio(scale);
    const QColor background = palette().color(QPalette::Base);
    const QColor foreground = palette().color(QPalette::Text);
    const bool dark = IsDark(background);
    picture_.fill(background);
    QPainter p{&picture_};
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = ArialFont(11);
    p.setFont(font);
    if (!message_.isEmpty() || !route_) {
        // The reader's error may be long: wrapped inside the picture.
        p.setPen(foreground);
        p.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }
    const TRouteDrawing d = DescribeRoute(*route_, width(), height());
    // Painted as vectors at the screen's own scale: crisp at any factor.
    p.setRenderHint(QPainter::Antialiasing, d.Smooth);
    const auto colour = [&](int flight) { return flight < 0 ? foreground : ToColor(FlightColour(flight, dark)); };

    // The lines of one flight at a time, in one call.
    std::vector<QLineF> run;
    for (std::size_t i = 0; i < d.Lines.size(); ++i) {
        const TDrawLine& l = d.Lines[i];
        run.emplace_back(At(l.From), At(l.To));
        const bool last =
            i + 1 == d.Lines.size() || d.Lines[i + 1].Flight != l.Flight || d.Lines[i + 1].Width != l.Width;
        if (!last)
            continue;
        // Flat ends: Qt's round ones cost a curve each, thirty times the line.
        p.setPen(QPen{colour(l.Flight), l.Width, Qt::SolidLine, Qt::FlatCap});
        p.drawLines(run.data(), static_cast<int>(run.size()));
        run.clear();
    }
    // The heads of one flight at a time: filled where the lines are smooth,
    // else two strokes each in one call.
    for (std::size_t i = 0; i < d.Arrows.size(); ++i) {
        const TDrawArrow& a = d.Arrows[i];
        if (d.Smooth) {
            const QPointF corners[] = {At(a.Left), At(a.Tip), At(a.Right)};
            p.setPen(Qt::NoPen);
            p.setBrush(colour(a.Flight));
            p.drawPolygon(corners, 3);
            continue;
        }
        run.emplace_back(At(a.Left), At(a.Tip));
        run.emplace_back(At(a.Tip), At(a.Right));
        if (i + 1 < d.Arrows.size() && d.Arrows[i + 1].Flight == a.Flight)
            continue;
        p.setPen(QPen{colour(a.Flight), 1.5, Qt::SolidLine, Qt::FlatCap});
        p.drawLines(run.data(), static_cast<int>(run.size()));
        run.clear();
    }
    p.setBrush(Qt::NoBrush);
    std::vector<std::pair<QRgb, QImage>> sprites;
    for (const TDrawDot& dot : d.Dots) {
        const QColor fill = colour(dot.Flight);
        auto sprite =
            std::find_if(sprites.begin(), sprites.end(), [&](const auto& s) { return s.first == fill.rgb(); });
        if (sprite == sprites.end()) {
            sprites.emplace_back(fill.rgb(), DotSprite(dot.Radius, fill, background, scale));
            sprite = std::prev(sprites.end());
        }
        const double half = sprite->second.width() / scale / 2;
        p.drawImage(QPointF{dot.At.X - half, dot.At.Y - half}, sprite->second);
    }

    const QFontMetricsF metrics{font, &picture_};
    for (const TDrawText& t : d.Texts) {
        const QString text = QString::fromUtf8(t.Text);
        const double w = metrics.horizontalAdvance(text);
        const double x = t.Anchor == TTextAnchor::Start    ? t.At.X
                         : t.Anchor == TTextAnchor::Middle ? t.At.X - w / 2
                                                           : t.At.X - w;
        const double top = t.At.Y - metrics.height() / 2;
        // A label over the map lies on a plate of the background, which keeps
        // it readable over the lines; the description placed it where it
        // covers no other label.
        if (TextInFlightColour(t.Role))
            p.fillRect(QRectF{x - 1, top, w + 2, metrics.height()}, background);
        p.setPen(TextInFlightColour(t.Role) ? colour(t.Flight) : foreground);
        p.drawText(QPointF{x, top + metrics.ascent()}, text);
    }
}

// Every flight and every leg as a line, made when the list shows it: a route
// of a million legs costs nothing until it is scrolled to.
class TfrmRoute::TLegsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void SetRoute(std::shared_ptr<const TRoute> route)
    {
        beginResetModel();
        route_ = std::move(route);
        firstRow_.clear();
        rows_ = 0;
        if (route_)
            for (const TFlightRoute& f : route_->Flights) {
                firstRow_.push_back(rows_);
                rows_ += 1 + f.Legs.size();
            }
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(rows_, INT_MAX));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !route_ || index.row() < 0)
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        const auto after = std::upper_bound(firstRow_.begin(), firstRow_.end(), row);
        const auto flight = static_cast<std::size_t>(after - firstRow_.begin()) - 1;
        const std::size_t at = row - firstRow_[flight];
        const TFlightRoute& f = route_->Flights[flight];
        if (at == 0)
            return QString::fromUtf8(FlightLine(f, flight));
        return QStringLiteral("    ") + QString::fromUtf8(LegLine(f.Legs[at - 1], at - 1));
    }

private:
    std::shared_ptr<const TRoute> route_;
    std::vector<std::size_t> firstRow_;
    std::size_t rows_{0};
};

TfrmRoute::TfrmRoute(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmRoute"));
    setWindowTitle(QString::fromLatin1(RouteWindowCaption));
    setFont(ArialFont(13));
    setMinimumSize(320, 320);
    SetOuterSize(OuterWidth, OuterHeight);

    lblRouteMission = new QLabel{this};
    lblRouteMission->setObjectName(QStringLiteral("lblRouteMission"));
    lblRouteMission->setFont(ArialFont(13, true));
    lblRouteMission->setTextFormat(Qt::PlainText);
    pbRoute = new TRouteView{this};
    legs_ = new TLegsModel{this};
    lstRouteLegs = new QListView{this};
    lstRouteLegs->setObjectName(QStringLiteral("lstRouteLegs"));
    lstRouteLegs->setAccessibleName(QStringLiteral("Legs"));
    lstRouteLegs->setUniformItemSizes(true);
    lstRouteLegs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRouteLegs->setModel(legs_);
    lblRouteSummary = new QLabel{this};
    lblRouteSummary->setObjectName(QStringLiteral("lblRouteSummary"));
    lblRouteSummary->setTextFormat(Qt::PlainText);
    lblRouteSummary->setWordWrap(true);

    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblRouteMission);
    layout->addWidget(pbRoute, 3);
    layout->addWidget(lstRouteLegs, 1);
    layout->addWidget(lblRouteSummary);
}

TfrmRoute::~TfrmRoute() = default;

void TfrmRoute::ShowMission(const std::string& path)
{
    path_ = path;
    stale_ = true;
    if (isVisible())
        Reload();
}

void TfrmRoute::ShowBeside(const QWidget& mainWindow)
{
    const bool first = !placed_;
    Show();
    if (first) {
        placed_ = true;
        const QScreen* screen = mainWindow.screen();
        // The main window's frame is the best guess of this one's.
        const QMargins frame = FrameMargins(&mainWindow);
        if (CanPlaceWindows() && screen)
            if (const auto at = RoutePlace(mainWindow.frameGeometry(), screen->availableGeometry(),
                                           {OuterWidth, OuterHeight}, OuterSize(minimumSize(), frame))) {
                resize(ClientSize(at->size(), frame));
                move(at->topLeft());
            }
    }
    // Above the main window, also after a click there.
    BelongToWholeProgram(this);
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
    legs_->SetRoute(nullptr);
    if (path_.empty()) {
        pbRoute->SetMessage(QString::fromLatin1(NoMissionText));
        return;
    }
    auto route = std::make_shared<TRoute>();
    try {
        mission_.LoadWithRoute(path_, *route);
    } catch (const std::exception& e) {
        // Shown here, not in a box: the window follows the selection, and a
        // box for each unreadable file passed on the way would be in the way.
        pbRoute->SetMessage(QString::fromUtf8(NameToUtf8(e.what())));
        return;
    }
    lblRouteMission->setText(QString::fromUtf8(Win1252ToUtf8(mission_.Title)).trimmed());
    pbRoute->SetRoute(route);
    legs_->SetRoute(route);
    if (route->WaypointCount() == 0) {
        lblRouteSummary->setText(QString::fromLatin1(NoRouteText));
        return;
    }
    lblRouteSummary->setText(Plural(route->WaypointCount(), "waypoint", "waypoints") + QStringLiteral(", ") +
                             Plural(route->LegCount(), "leg", "legs") + QStringLiteral(".   Distance: ") +
                             QString::fromUtf8(DistanceText(std::round(route->Distance() * 10) / 10)) +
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
