// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/InputProbe.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace kmfm::test {

namespace {
class TPressSeen : public QObject {
public:
    explicit TPressSeen(QWidget* window) : window_{window} { qApp->installEventFilter(this); }
    ~TPressSeen() override { qApp->removeEventFilter(this); }
    TPressSeen(const TPressSeen&) = delete;
    TPressSeen& operator=(const TPressSeen&) = delete;

    bool seen{false};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            seen = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

// A spot where the click lands on the window itself, not on a control that
// would act on it.
QPoint BareSpot(const QWidget* window)
{
    for (int y = 1; y < window->height(); y += 4) {
        for (int x = 1; x < window->width(); x += 4) {
            if (!window->childAt(x, y))
                return {x, y};
        }
    }
    return {1, 1};
}
} // namespace

bool TakesInput(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return false;
    const QPoint spot = BareSpot(window);
    TPressSeen press{window};
    QTest::mouseClick(handle, Qt::LeftButton, {}, spot);
    QApplication::processEvents();
    return press.seen;
}

void PlayerClick(QWidget* widget, QPoint pos)
{
    if (pos.isNull())
        pos = widget->rect().center();
    QWidget* window = widget->window();
    if (!window->isVisible() || !window->windowHandle()) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
        return;
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, pos));
    QApplication::processEvents();
}

void PlayerKey(QWidget* widget, Qt::Key key)
{
    QWidget* window = widget->window();
    if (!window->isVisible() || !window->windowHandle()) {
        QTest::keyClick(widget, key);
        return;
    }
    // The keyboard on the control: where the window's keys go.
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->windowHandle(), key);
    QApplication::processEvents();
}

bool CloseBoxAccepted(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return false;
    // Qt drops the request for a window that waits without saying so (the
    // answer is "accepted"): what counts is whether the window went.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(handle);
    QApplication::processEvents();
    return !window->isVisible();
}

} // namespace kmfm::test
