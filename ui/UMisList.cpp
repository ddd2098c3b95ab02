#include "ui/UMisList.h"

#include "ui/ErrorBox.h"

namespace kmfm::ui {

TfrmMisList::TfrmMisList(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmMisList"));
    setWindowTitle(QStringLiteral("Korvane Mission File Manager"));
    Guarded([this] { FormCreate(); });
}

TfrmMisList::~TfrmMisList() = default;

void TfrmMisList::FormCreate() {}
void TfrmMisList::sgrdMisList_SetInfo() {}
void TfrmMisList::SetLabels(int) {}
void TfrmMisList::SetBriefingTxt(int) {}

} // namespace kmfm::ui
