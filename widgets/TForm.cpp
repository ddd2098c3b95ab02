#include "widgets/TForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace kmfm::ui {

TForm::TForm(QWidget* parent) : QWidget{parent, Qt::Window}
{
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

void TForm::Show()
{
    if (!shownBefore_) {
        shownBefore_ = true;
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect{0, 0, 800, 600};
        const QSize size = outerSize_.isValid() ? outerSize_ : frameGeometry().size();
        move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    show();
    raise();
    activateWindow();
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
}

} // namespace kmfm::ui
