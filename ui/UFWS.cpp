#include "ui/UFWS.h"

namespace kmfm::ui {

TfrmWS::TfrmWS(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmWS"));
    setWindowTitle(QStringLiteral("Wing Size"));
}

} // namespace kmfm::ui
