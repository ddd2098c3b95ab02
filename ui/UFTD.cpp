#include "ui/UFTD.h"

namespace kmfm::ui {

TfrmTD::TfrmTD(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmTD"));
    setWindowTitle(QStringLiteral("Time of Day"));
}

} // namespace kmfm::ui
