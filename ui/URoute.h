// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The Mission Route window: a picture of the routes of the mission the main
// window's details panel shows, and below it every leg as a line of text,
// read again from the file whenever that mission changes while the window
// is open. Not a dialog: it belongs to no window, so a dialog that makes the
// main window wait leaves it usable; it opens beside the main window where
// the screen has room, and the window manager keeps it above the program's
// other windows, so it can be watched while the player works in the list.
#include "mission/Route.h"
#include "mission/RouteDrawing.h"
#include "mission/TMission.h"
#include "widgets/TForm.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QListView;

namespace kmfm::ui {

inline constexpr const char* RouteWindowCaption = "Mission Route";

// Where the route window's outer frame goes: beside the main window's frame,
// on its right where the available area has room for at least least's
// width, else on its left, as wide as outer where there is room and else as
// wide as the room, at the main window's height as far as the area lets it;
// none where neither side has room.
std::optional<QRect> RoutePlace(const QRect& mainFrame, const QRect& available, QSize outer, QSize least);

// Paints a route as the route picture describes it, in the colours of the
// palette: readable under a light or a dark one. The picture is built once
// for each route, size, scale and palette, and every paint copies it.
class TRouteView : public QWidget {
    Q_OBJECT
public:
    explicit TRouteView(QWidget* parent);

    void SetRoute(std::shared_ptr<const TRoute> route);
    // Instead of a route: a message in the middle (the reader's error).
    void SetMessage(const QString& message);

    // How often the picture has been built (a repaint that needs no new
    // one builds none).
    int PictureBuilds() const noexcept { return builds_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Build(qreal scale);

    std::shared_ptr<const TRoute> route_;
    QString message_;
    QImage picture_;
    int builds_{0};
};

class TfrmRoute : public TForm {
    Q_OBJECT
public:
    explicit TfrmRoute(QWidget* parent = nullptr);
    ~TfrmRoute() override;

    // The file the details panel shows (empty when it shows none): read at
    // once when the window is open, else when it is next shown.
    void ShowMission(const std::string& path);
    // Shows the window; at its first showing beside mainWindow (see
    // RoutePlace).
    void ShowBeside(const QWidget& mainWindow);

    TRouteView* pbRoute{};
    QLabel* lblRouteMission{};
    QListView* lstRouteLegs{};
    QLabel* lblRouteSummary{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class TLegsModel;
    void Reload();

    std::string path_;
    bool stale_{true};
    bool placed_{false};
    TMission mission_{};
    TLegsModel* legs_{};
};

} // namespace kmfm::ui
