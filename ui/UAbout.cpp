#include "ui/UAbout.h"

namespace kmfm::ui {

TAboutBox::TAboutBox(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About..."));
}

} // namespace kmfm::ui
