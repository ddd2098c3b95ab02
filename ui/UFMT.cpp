#include "ui/UFMT.h"

namespace kmfm::ui {

TfrmMT::TfrmMT(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmMT"));
    setWindowTitle(QStringLiteral("Mission Type"));
}

} // namespace kmfm::ui
