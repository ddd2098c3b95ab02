// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/TForm.h"

#include "widgets/ErrorBox.h"
#include "widgets/FocusHistory.h"
#include "widgets/GroupTransient.h"
#include "widgets/Placement.h"
#include "widgets/WaitingInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>

namespace kmfm::ui {

TForm::TForm(QWidget* parent) : QWidget{parent, Qt::Window}
{
    FollowFocus();
    WatchWaitingInput();
}

TErrorSink& TForm::ErrorSink() const noexcept
{
    return errorSink_ ? *errorSink_ : ErrorBox();
}

void TForm::SetFixedClientSize(int width, int height)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    if (CanPlaceWindows()) {
        setFixedSize(width, height);
        return;
    }
    // Wayland: a compositor's maximise box (it offers one whatever the
    // window asks) would demand a size a fixed window cannot take and end
    // the program. The window is given a least size instead; a maximise is
    // undone at once, and any other size goes back to this one.
    fixedClient_ = QSize{width, height};
    setMinimumSize(width, height);
    resize(width, height);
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

void TForm::SetOpener(TForm* opener, TOpenerWaits waits)
{
    opener_ = opener;
    // On X11 only a dialog names the window it belongs to (without a window
    // to name, the program's own group: above all of its windows). An
    // ordinary window becomes one and keeps its minimise and maximise boxes.
    Qt::WindowFlags flags = windowFlags();
    if (windowType() == Qt::Window)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    openerWaits_ = waits == TOpenerWaits::Yes;
    if (openerWaits_) {
        // A window does not take its colours or font from the window it
        // belongs to, so the dialog looks as it did on its own.
        setParent(opener, flags);
        setWindowModality(Qt::WindowModal);
    } else {
        setWindowFlags(flags);
    }
}

void TForm::LetOpenerGoOn()
{
    if (windowModality() == Qt::NonModal)
        return;
    // Qt takes a window's modality only when the window is shown.
    const bool visible = isVisible();
    hide();
    setWindowModality(Qt::NonModal);
    if (visible)
        show();
}

void TForm::Centre(const QMargins& frame)
{
    if (CanPlaceWindows())
        move(ScreenPlace(this, outerSize_.isValid() ? outerSize_ : OuterSize(size(), frame)));
}

void TForm::Show()
{
    if (openerWaits_ && windowModality() != Qt::WindowModal) {
        hide();
        setWindowModality(Qt::WindowModal);
    }
    if (!shownBefore_) {
        shownBefore_ = true;
        // The frame is not known before the window manager has framed the
        // window; its opener's frame is the best guess, and a frame that
        // turns out otherwise centres the window again.
        centredFor_ = opener_ && !outerSize_.isValid() ? FrameMargins(opener_) : QMargins{};
        centring_ = !outerSize_.isValid();
        Centre(centredFor_);
    }
    winId();
    if (fixedClient_.isValid())
        RefuseMaximise(this);
    show();
    if (opener_ && !openerWaits_)
        BelongToWholeProgram(this);
    raise();
    activateWindow();
}

bool TForm::event(QEvent* event)
{
    if (event->type() == WaitingInputEvent()) {
        // The player clicked or typed here while this window waits.
        if (blocked_)
            HandOverToDialog();
        return true;
    }
    if (event->type() == QEvent::WindowBlocked)
        blocked_ = true;
    else if (event->type() == QEvent::WindowUnblocked)
        blocked_ = false;
    const bool handled = QWidget::event(event);
    if (fixedClient_.isValid() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (windowState() == Qt::WindowNoState && size() != fixedClient_)
                    resize(fixedClient_);
            },
            Qt::QueuedConnection);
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
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !blocked_)
        return;
    // Qt keeps the player's input from a window that waits, but a window
    // manager still makes it the active window on a click: the keyboard
    // belongs to the dialog it waits for. Not so when the player has just
    // minimised that dialog on its own and the window manager passes the
    // keyboard straight on to a window that waits (icewm does): the dialog
    // stays minimised until the player clicks or types in a waiting window.
    const QWidget* dialog = QApplication::activeModalWidget();
    if (dialog && dialog->isMinimized() && FocusBefore(windowHandle()) == dialog->windowHandle())
        return;
    HandOverToDialog();
}

void TForm::HandOverToDialog()
{
    // The dialog shown last (the end of the chain), brought back first if the
    // player minimised it on its own.
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == this)
        return;
    if (dialog->isMinimized())
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TForm::GiveKeyboardBack()
{
    // The window manager would pick some window, or none, once this one is
    // gone; the window that waited for it is the one the player returns to.
    if (opener_ && opener_->isVisible() && !opener_->blocked_ && !isVisible()) {
        opener_->raise();
        opener_->activateWindow();
    }
}

void TForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    emit Closed();
    event->accept();
    // Once hidden: until then the opener still waits.
    QMetaObject::invokeMethod(this, &TForm::GiveKeyboardBack, Qt::QueuedConnection);
}

} // namespace kmfm::ui
