#include "ui/UDirBox.h"

namespace kmfm::ui {

TfrmDirBox::TfrmDirBox(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmDirBox"));
    setWindowTitle(QStringLiteral("Mission Directory Selection"));
}

void TfrmDirBox::SetDirectory(const std::string&) {}

} // namespace kmfm::ui
