#pragma once
// What every window of the program shares: shown without being modal, on top
// and active; centred on the screen the first time; a close only hides it, and
// FormClose runs and Closed is emitted however it was closed. Escape does
// nothing (no cancel button). A dialog belongs to the window that opens it:
// it stays above that window, and when it closes that window is active again
// with the keyboard where it was. A window waiting for its dialog keeps its
// look.
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace kmfm::ui {

class TWaitingLook;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Visible, raised and activated; centred on the screen at its first showing,
    // afterwards where it was last closed.
    void Show();

    // The window that opens this one, set once before the first Show. The
    // window manager learns of it (this window is its transient: kept above
    // it, minimised with it), and a close hands it the keyboard back.
    void SetOpener(TForm* opener);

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

private:
    // Puts the outer frame at the centre of the screen, for a frame of these
    // widths around the client area.
    void Centre(const QMargins& frame);
    void GiveKeyboardBack();

    bool shownBefore_{false};
    // When the window was last shown, counted over all windows: of two open
    // dialogs of one window (About and Filter Setting, say), the later one is
    // the one it waits for.
    unsigned long long shownOrder_{0};
    QSize outerSize_{};
    QPointer<TForm> opener_{};
    // The control last given the keyboard: disabling the window takes the
    // focus away, enabling it again puts it back there.
    QPointer<QWidget> lastFocus_{};
    TWaitingLook* waitingLook_{};
    // During the first showing, until the window is hidden: the frame the
    // window was centred for. The window manager's frame may turn out other.
    bool centring_{false};
    QMargins centredFor_{};
};

// The widths of the window manager's frame around a window's client area
// (none before the window is framed).
QMargins FrameMargins(const QWidget* window);

} // namespace kmfm::ui
