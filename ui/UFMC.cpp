#include "ui/UFMC.h"

namespace kmfm::ui {

TfrmMC::TfrmMC(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmMC"));
    setWindowTitle(QStringLiteral("Mission Class"));
}

} // namespace kmfm::ui
