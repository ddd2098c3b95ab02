// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What every window of the program shares: shown on top and active; centred
// on the screen the first time; a close only hides it, and FormClose runs and
// Closed is emitted however it was closed. Escape does nothing (no cancel
// button). A dialog belongs to the window that opens it: a window that waits
// for its dialog takes no input until the dialog closes (Qt's window
// modality: the opener keeps its look and its keyboard place, its close box
// is refused, the dialog stays above it), and when the dialog closes the
// opener is the active window again.
#include "widgets/ErrorSink.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace kmfm::ui {

class TForm : public QWidget, public TErrorSinkCarrier {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Visible, raised and activated; centred on the screen at its first showing,
    // afterwards where it was last closed.
    void Show();

    // Whether the window that opens a dialog waits for it.
    enum class TOpenerWaits { Yes, No };
    // The window that opens this one, set once before the first Show; a close
    // hands it the keyboard back. A dialog its opener waits for becomes a
    // window of the opener (kept above it, minimised with it). One it does
    // not wait for stays a window of its own: Qt would block it with every
    // other window of the opener while the opener waits for another dialog.
    void SetOpener(TForm* opener, TOpenerWaits waits);
    // While this dialog stays open, its opener takes input again; the next
    // Show makes it wait again.
    void LetOpenerGoOn();

    // Where the errors of this window's handlers are shown (null: the real
    // box); it must outlive the window.
    void SetErrorSink(TErrorSink* sink) noexcept { errorSink_ = sink; }
    TErrorSink& ErrorSink() const noexcept;
    TErrorSink* CarriedErrorSink() const noexcept override { return errorSink_; }

signals:
    // After FormClose, on every close (close box, OK, Exit, system menu): the
    // window that opened this one takes input again.
    void Closed();

protected:
    // Runs on every close (close box, OK, system menu) before the window hides.
    virtual void FormClose() {}

    // A fixed dialog frame with the given client size.
    void SetFixedClientSize(int width, int height);
    // An ordinary resizable window whose outer size is width x height: the
    // size Show() centres. The client area starts at the whole size; fitting
    // it to the frame, once known, is the window's own job.
    void SetOuterSize(int width, int height);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

    // Puts the outer frame at its place on the screen (see ScreenPlace), for
    // a frame of these widths around the client area.
    void Centre(const QMargins& frame);

private:
    void GiveKeyboardBack();
    // The keyboard to the dialog this window waits for.
    void HandOverToDialog();

    bool shownBefore_{false};
    bool openerWaits_{false};
    // While a dialog of this window (or the error box) is open: Qt delivers
    // none of the player's input here.
    bool blocked_{false};
    QSize outerSize_{};
    // Where the platform cannot keep a window's size fixed (Wayland): the
    // client size it goes back to.
    QSize fixedClient_{};
    QPointer<TForm> opener_{};
    TErrorSink* errorSink_{};
    // During the first showing, until the window is hidden: the frame the
    // window was centred for. The window manager's frame may turn out other.
    bool centring_{false};
    QMargins centredFor_{};
};

} // namespace kmfm::ui
