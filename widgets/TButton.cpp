#include "widgets/TButton.h"

#include "widgets/WaitingLook.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace kmfm::ui {

void TButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter{this};
    QStyleOptionButton option;
    initStyleOption(&option);
    // The colours already follow the window (see TWaitingLook); the frame and
    // the picture follow this state.
    if (WaitsWithItsWindow(this))
        option.state |= QStyle::State_Enabled;
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace kmfm::ui
