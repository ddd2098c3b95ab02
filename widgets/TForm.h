#pragma once
// What every window of the program shares: shown without being modal, on top
// and active; centred on the screen the first time; a close only hides it, and
// FormClose runs and Closed is emitted however it was closed. Escape does
// nothing (no cancel button).
#include <QWidget>

namespace kmfm::ui {

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Visible, raised and activated; centred on the screen at its first showing,
    // afterwards where it was last closed.
    void Show();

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

private:
    bool shownBefore_{false};
    QSize outerSize_{};
};

} // namespace kmfm::ui
