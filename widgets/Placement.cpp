#include "widgets/Placement.h"

#include "widgets/FrameExtents.h"
#include "widgets/PointerState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kmfm::ui {

QMargins FrameMargins(const QWidget* window)
{
    if (!FrameIsReported(window))
        return {};
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins{client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom()};
}

QSize OuterSize(QSize client, const QMargins& frame)
{
    return client + QSize{frame.left() + frame.right(), frame.top() + frame.bottom()};
}

QSize ClientSize(QSize outer, const QMargins& frame)
{
    return outer - QSize{frame.left() + frame.right(), frame.top() + frame.bottom()};
}

QPoint ScreenPlace(const QRect& screen, const QRect& available, QSize outer)
{
    if (outer.width() > available.width() || outer.height() > available.height())
        return available.topLeft();
    return {screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2};
}

QPoint ScreenPlace(const QWidget* window, QSize outer)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return ScreenPlace(screen->geometry(), screen->availableGeometry(), outer);
}

bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void RefuseMaximise(QWidget* window)
{
    static constexpr const char* Refusing = "kmfmRefusesMaximise";
    QWindow* handle = window->windowHandle();
    if (CanPlaceWindows() || !handle || handle->property(Refusing).toBool())
        return;
    handle->setProperty(Refusing, true);
    // Once the maximised state has been taken: the window's own state, not
    // the widget's (which would also draw the old size at once, before the
    // compositor has agreed to the normal state).
    QObject::connect(
        handle, &QWindow::windowStateChanged, handle,
        [handle](Qt::WindowState state) {
            if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
                handle->setWindowStates(handle->windowStates() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        },
        Qt::QueuedConnection);
}

namespace {
// A window manager that puts the window back each time it arrives (or never
// lets it arrive) would be answered for ever: past this many corrections
// within this long, the hold gives up for good. A player's drag or resize
// costs one or two.
constexpr int MaxCorrections = 10;
constexpr qint64 CorrectionWindowMs = 3000;
// How long after a correction the window is looked at again, and how many
// such rounds a window manager that keeps the window elsewhere gets.
constexpr int SettleDelayMs = 250;
constexpr int MaxSettleRetries = 3;
} // namespace

THold::THold(QWidget* window, std::function<void()> fitParts)
    : QObject{window}, window_{window}, fitParts_{std::move(fitParts)}
{
    window->installEventFilter(this);
    clock_.start();
}

void THold::HoldAt(const QRect& outer)
{
    place_ = outer;
    givenUp_ = false;
    placeGivenUp_ = false;
    corrections_.clear();
    settleRetries_ = 0;
    Request();
}

bool THold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::Show:
        case QEvent::WindowStateChange: Request(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool THold::MayCorrect()
{
    const qint64 now = clock_.elapsed();
    while (!corrections_.empty() && now - corrections_.front() > CorrectionWindowMs)
        corrections_.pop_front();
    if (static_cast<int>(corrections_.size()) >= MaxCorrections) {
        // First the place goes (a window manager that places windows
        // itself, like weston's for X programs, refuses every move), then,
        // when even the size and the normal state are refused, the rest.
        corrections_.clear();
        if (placeGivenUp_)
            givenUp_ = true;
        placeGivenUp_ = true;
    }
    if (givenUp_)
        return false;
    corrections_.push_back(now);
    return true;
}

void THold::Request()
{
    if (pending_ || givenUp_ || !place_.isValid() || !window_->isVisible())
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &THold::Apply, Qt::QueuedConnection);
}

void THold::Apply()
{
    pending_ = false;
    RefuseMaximise(window_);
    // On Wayland a window resized while the compositor's last word was
    // another size ends the program; the size the window had comes back with
    // its normal state, and the place is the compositor's.
    if (givenUp_ || !CanPlaceWindows() || !window_->isVisible() || window_->isMinimized())
        return;
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Back to normal, never a size the window system did not give; the
        // state change comes back here.
        window_->setWindowState(window_->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        return;
    }
    if (fitParts_)
        fitParts_();

    const QSize client = ClientSize(place_.size(), FrameMargins(window_));
    const bool placed = placeGivenUp_ || window_->frameGeometry().topLeft() == place_.topLeft();
    if (placed && window_->size() == client) {
        // The settling look after a correction still comes: a window
        // manager's report of the place may be older than its last drag.
        settleRetries_ = 0;
        return;
    }
    // The player still drags or resizes the window: a correction now would be
    // dropped; look again once the pointer is let go.
    if (PointerButtonHeld()) {
        StartSettling();
        return;
    }
    if (!MayCorrect())
        return;
    if (!placeGivenUp_)
        window_->move(place_.topLeft());
    window_->resize(client);
    StartSettling();
}

void THold::StartSettling()
{
    if (!settle_) {
        settle_ = new QTimer{this};
        settle_->setSingleShot(true);
        settle_->setInterval(SettleDelayMs);
        connect(settle_, &QTimer::timeout, this, &THold::Settle);
    }
    settle_->start();
}

void THold::Settle()
{
    if (givenUp_ || !window_->isVisible() || window_->isMinimized())
        return;
    // Still held: wait for the player to let go, however long that takes.
    if (PointerButtonHeld()) {
        settle_->start();
        return;
    }
    if (settleRetries_ >= MaxSettleRetries || !MayCorrect())
        return;
    ++settleRetries_;
    // Where the window manager dropped the window after its drag is not
    // always reported, so what Qt believes may be stale: ask for the place
    // even when Qt thinks the window is there.
    if (QWindow* handle = window_->windowHandle(); handle && !placeGivenUp_)
        handle->setFramePosition(place_.topLeft());
    Request();
}

} // namespace kmfm::ui
