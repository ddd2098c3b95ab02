#pragma once
// The Mission Route window: a picture of the routes of the mission the main
// window's details panel shows, read again from the file whenever that
// mission changes while the window is open. Not a dialog: it belongs to no
// window, so a dialog that makes the main window wait leaves it usable.
#include "mission/Route.h"
#include "mission/TMission.h"
#include "widgets/TForm.h"

#include <QWidget>

#include <string>

class QLabel;

namespace kmfm::ui {

inline constexpr const char* RouteWindowCaption = "Mission Route";

// Paints a route as the route picture describes it, in the colours of the
// palette: readable under a light or a dark one.
class TRouteView : public QWidget {
    Q_OBJECT
public:
    explicit TRouteView(QWidget* parent);

    void SetRoute(const TRoute& route);
    // Instead of a route: a message in the middle (the reader's error).
    void SetMessage(const QString& message);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TRoute route_;
    QString message_;
};

class TfrmRoute : public TForm {
    Q_OBJECT
public:
    explicit TfrmRoute(QWidget* parent = nullptr);

    // The file the details panel shows (empty when it shows none): read at
    // once when the window is open, else when it is next shown.
    void ShowMission(const std::string& path);

    TRouteView* pbRoute{};
    QLabel* lblRouteMission{};
    QLabel* lblRouteSummary{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Reload();

    std::string path_;
    bool stale_{true};
    TMission mission_{};
    TRoute route_{};
};

} // namespace kmfm::ui
