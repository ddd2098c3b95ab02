#include "ui/UFSD.h"

namespace kmfm::ui {

TfrmSD::TfrmSD(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmSD"));
    setWindowTitle(QStringLiteral("Side"));
}

} // namespace kmfm::ui
