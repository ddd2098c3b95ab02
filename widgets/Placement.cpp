// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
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

bool FitsArea(const QRect& available, QSize outer)
{
    return outer.width() <= available.width() && outer.height() <= available.height();
}

QPoint ScreenPlace(const QRect& screen, const QRect& available, QSize outer)
{
    if (!FitsArea(available, outer))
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
// Within this long: corrections that did not arrive, and corrections of any
// kind. A player's drag or resize costs one or two, a move by a program such
// as xdotool one (and a look after the moves stop); fourteen such moves in
// two seconds stay well inside.
constexpr qint64 CorrectionWindowMs = 3000;
constexpr std::size_t MaxUnanswered = 10;
constexpr std::size_t MaxCorrections = 40;
// How long after a correction the window is looked at again, and how many
// such rounds a window manager that keeps the window elsewhere gets.
constexpr int SettleDelayMs = 250;
constexpr int MaxSettleRetries = 3;
} // namespace

bool TCorrectionBudget::Spend(qint64 now)
{
    for (std::deque<qint64>* sent : {&unanswered_, &all_})
        while (!sent->empty() && now - sent->front() > CorrectionWindowMs)
            sent->pop_front();
    if (unanswered_.size() >= MaxUnanswered || all_.size() >= MaxCorrections) {
        Clear();
        return false;
    }
    unanswered_.push_back(now);
    all_.push_back(now);
    return true;
}

void TCorrectionBudget::Arrived() noexcept
{
    unanswered_.clear();
}

void TCorrectionBudget::Clear() noexcept
{
    unanswered_.clear();
    all_.clear();
}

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
    placedOnce_ = false;
    budget_.Clear();
    settleRetries_ = 0;
    Request();
}

bool THold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Seen at once: the player may move the window again before the
            // queued look comes.
            if (place_.isValid() && window_->frameGeometry().topLeft() == place_.topLeft()) {
                placedOnce_ = true;
                if (window_->size() == ClientSize(place_.size(), FrameMargins(window_)))
                    budget_.Arrived();
            }
            Request();
            break;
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
    if (!budget_.Spend(now)) {
        // First the place goes (a window manager that places windows
        // itself, like weston's for X programs, refuses every move), then,
        // when even the size and the normal state are refused, the rest.
        if (placeGivenUp_)
            givenUp_ = true;
        placeGivenUp_ = true;
        if (givenUp_)
            return false;
        budget_.Spend(now);
    }
    return true;
}

bool THold::HoldsPlace() const
{
    if (placeGivenUp_)
        return false;
    if (!placedOnce_)
        return true;
    const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    return !screen || FitsArea(screen->availableGeometry(), place_.size());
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
    const bool atPlace = window_->frameGeometry().topLeft() == place_.topLeft();
    placedOnce_ = placedOnce_ || atPlace;
    const bool holdPlace = HoldsPlace();
    if ((atPlace || !holdPlace) && window_->size() == client) {
        // The window manager follows the corrections. The settling look
        // after one still comes: a window manager's report of the place may
        // be older than its last drag.
        budget_.Arrived();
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
    if (HoldsPlace())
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
    if (QWindow* handle = window_->windowHandle(); handle && HoldsPlace())
        handle->setFramePosition(place_.topLeft());
    Request();
}

} // namespace kmfm::ui
