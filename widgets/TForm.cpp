#include "widgets/TForm.h"

#include "widgets/WaitingLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace kmfm::ui {

QMargins FrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins{client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom()};
}

TForm::TForm(QWidget* parent) : QWidget{parent, Qt::Window}
{
    // In the body: a new child is an event for this window, whose handler
    // reads the members.
    waitingLook_ = new TWaitingLook{this};
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            lastFocus_ = now;
    });
}

void TForm::SetFixedClientSize(int width, int height)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(width, height);
}

void TForm::SetOuterSize(int width, int height)
{
    outerSize_ = QSize{width, height};
    // The frame is not known yet, so the client area gets the whole size for
    // now; Show() only uses the outer size to centre the window. A window
    // that must keep this outer size fits its client area itself once the
    // window manager has framed it.
    resize(width, height);
}

void TForm::SetOpener(TForm* opener)
{
    opener_ = opener;
    // On X11 only a dialog names the window it belongs to. An ordinary
    // window becomes one and keeps its minimise and maximise boxes.
    if (windowType() == Qt::Window)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

void TForm::Centre(const QMargins& frame)
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect{0, 0, 800, 600};
    const QSize outer =
        outerSize_.isValid() ? outerSize_ : size() + QSize{frame.left() + frame.right(), frame.top() + frame.bottom()};
    // The position of a window is that of its frame.
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TForm::Show()
{
    if (!shownBefore_) {
        shownBefore_ = true;
        // The frame is not known before the window manager has framed the
        // window; its opener's frame is the best guess, and a frame that
        // turns out otherwise centres the window again.
        centredFor_ = opener_ && !outerSize_.isValid() ? FrameMargins(opener_) : QMargins{};
        centring_ = !outerSize_.isValid();
        Centre(centredFor_);
    }
    if (opener_) {
        // Before the first mapping, so the window manager knows from the
        // start. (After the first move: a window placed before it exists is
        // placed by its frame.)
        winId();
        opener_->winId();
        if (windowHandle() && windowHandle()->transientParent() != opener_->windowHandle())
            windowHandle()->setTransientParent(opener_->windowHandle());
    }
    static unsigned long long shows = 0;
    shownOrder_ = ++shows;
    show();
    raise();
    activateWindow();
}

bool TForm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (centring_) {
        if (event->type() == QEvent::Hide) {
            centring_ = false;
        } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            // No frame yet: the window manager has not framed the window.
            const QMargins frame = FrameMargins(this);
            if (!frame.isNull() && frame != centredFor_) {
                centredFor_ = frame;
                Centre(frame);
            }
        }
    }
    return handled;
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        // A click on a window waiting for its dialog activates it under most
        // window managers; the keyboard belongs to the dialog. The list of
        // windows comes in no particular order.
        TForm* latest = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TForm*>(window);
            if (dialog && dialog->opener_ == this && dialog->isVisible() &&
                (!latest || dialog->shownOrder_ > latest->shownOrder_))
                latest = dialog;
        }
        if (latest) {
            latest->raise();
            latest->activateWindow();
        }
        return;
    }
    if (event->type() != QEvent::EnabledChange)
        return;
    waitingLook_->EnabledChanged();
    if (isEnabled() && lastFocus_ && lastFocus_->window() == this && lastFocus_->isEnabled() &&
        lastFocus_->isVisibleTo(this))
        lastFocus_->setFocus(Qt::OtherFocusReason);
}

void TForm::GiveKeyboardBack()
{
    // The window manager would pick some window, or none, once this one is
    // gone; the window that waited for it is the one the player returns to.
    if (opener_ && opener_->isVisible() && opener_->isEnabled()) {
        opener_->raise();
        opener_->activateWindow();
    }
}

void TForm::closeEvent(QCloseEvent* event)
{
    // A window waiting for its dialog takes no input, and its close box is
    // input too: the window manager still sends the request, so refuse it.
    // Closes the program asks for itself (OK, Exit) are not spontaneous.
    if (event->spontaneous() && !isEnabled()) {
        event->ignore();
        return;
    }
    FormClose();
    emit Closed();
    event->accept();
    GiveKeyboardBack();
}

} // namespace kmfm::ui
