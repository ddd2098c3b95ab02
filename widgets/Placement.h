// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Where the program's windows go: the window manager's frame around a
// window's client area, the place on the screen, and holding a window at one
// place and outer size. A position is always that of the outer frame.
#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QRect>

#include <deque>
#include <functional>

class QTimer;
class QWidget;

namespace kmfm::ui {

// The widths of the window manager's frame around a window's client area
// (none before the window is framed, and none where the window manager does
// not say: see FrameIsReported).
QMargins FrameMargins(const QWidget* window);
// The outer size of a client area of this size in this frame, and back.
QSize OuterSize(QSize client, const QMargins& frame);
QSize ClientSize(QSize outer, const QMargins& frame);

// Whether a frame of this outer size fits the available area (the screen
// without its panels).
bool FitsArea(const QRect& available, QSize outer);
// Where a frame of this outer size goes: centred on the screen; when it does
// not fit the screen's available area, at that area's top-left, keeping its
// size, so the title bar can be reached.
QPoint ScreenPlace(const QRect& screen, const QRect& available, QSize outer);
// The same on the window's screen (the primary one before it has one).
QPoint ScreenPlace(const QWidget* window, QSize outer);

// Whether the platform lets a program place its windows. Wayland does not:
// there the compositor places them, and a window only chooses its size while
// it is in its normal state.
bool CanPlaceWindows();

// On Wayland, a window that keeps its size answers a maximise (or full
// screen) at once by going back to its normal state: the compositor would
// otherwise insist on the size it configured and end the program when the
// window draws its own. Call once the window is created; a second call does
// nothing. Elsewhere it does nothing (the window manager follows the size).
void RefuseMaximise(QWidget* window);

// How many corrections a hold may send before it takes the window manager
// for one that will not have them. Corrections that arrive cost nothing: a
// player may move the window as often as they like. Those that do not arrive
// (a tiling window manager, one that places windows itself) run out after a
// few within a short while; and so do corrections of any kind sent faster
// than any player moves a window (a window manager that puts the window back
// each time it arrives).
class TCorrectionBudget {
public:
    // A correction is about to be sent at now (milliseconds, never going
    // back). False when the budget has run out; it then starts again.
    bool Spend(qint64 now);
    // The window was seen where the corrections put it.
    void Arrived() noexcept;
    void Clear() noexcept;

private:
    std::deque<qint64> unanswered_{};
    std::deque<qint64> all_{};
};

// Holds a window's outer frame at one place and size: whenever the window is
// moved, resized, painted or shown away from it, or maximised, a queued
// correction puts it back, as far as the window manager lets it. A window
// manager that will not have the corrections (see TCorrectionBudget) is
// given up on: fighting it would never end. The place goes first; the size
// and the normal state are still held until they too are refused. A window
// larger than its screen's available area is put at the place once and then
// left where the player moves it, so every part of it can be brought into
// view. While the player holds the window in a drag nothing is sent (a
// window manager drops it); the window is looked at again once the player
// lets go.
class THold : public QObject {
public:
    // Watches the window (owned by it). fitParts runs before each look: the
    // window puts its own parts back (a resize may have moved them).
    THold(QWidget* window, std::function<void()> fitParts);

    // The outer frame's place and size to hold; holding starts here.
    void HoldAt(const QRect& outer);
    const QRect& Place() const noexcept { return place_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Request();
    void Apply();
    void StartSettling();
    void Settle();
    // Counts a correction about to be sent; false once the hold has given up.
    bool MayCorrect();
    // Whether the place is still held (not given up, and the window fits its
    // screen or has not been there yet).
    bool HoldsPlace() const;

    QWidget* window_;
    std::function<void()> fitParts_;
    QRect place_{};
    bool pending_{false};
    bool placeGivenUp_{false};
    bool givenUp_{false};
    // The window has been seen at the place since HoldAt.
    bool placedOnce_{false};
    QElapsedTimer clock_{};
    TCorrectionBudget budget_{};
    QTimer* settle_{};
    int settleRetries_{0};
};

} // namespace kmfm::ui
