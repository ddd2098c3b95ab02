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

// Where a frame of this outer size goes: centred on the screen; when it does
// not fit the screen's available area (the screen without its panels), at
// that area's top-left, keeping its size, so the title bar and the buttons can
// be reached.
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

// Holds a window's outer frame at one place and size: whenever the window is
// moved, resized, painted or shown away from it, or maximised, a queued
// correction puts it back, as far as the window manager lets it. A window
// manager that insists on its own place (a tiling one, or one that snaps the
// window back) is given up on after a few corrections: fighting it would
// never end. The place goes first; the size and the normal state are still
// held until they too are refused. While the player holds the window in a drag nothing is sent (a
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

    QWidget* window_;
    std::function<void()> fitParts_;
    QRect place_{};
    bool pending_{false};
    bool placeGivenUp_{false};
    bool givenUp_{false};
    QElapsedTimer clock_{};
    // When the recent corrections were sent (clock_'s milliseconds).
    std::deque<qint64> corrections_{};
    QTimer* settle_{};
    int settleRetries_{0};
};

} // namespace kmfm::ui
