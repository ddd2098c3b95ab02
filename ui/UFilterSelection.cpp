#include "ui/UFilterSelection.h"

namespace kmfm::ui {

TfrmFilterSelection::TfrmFilterSelection(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmFilterSelection"));
    setWindowTitle(QStringLiteral("Filter Setting"));
}

} // namespace kmfm::ui
