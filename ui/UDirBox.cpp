// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/UDirBox.h"

#include "platform/Errors.h"
#include "platform/ProgramPath.h"
#include "widgets/Controls.h"
#include "widgets/ErrorBox.h"
#include "widgets/TDirectoryListBox.h"
#include "widgets/TDriveComboBox.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace kmfm::ui {

TfrmDirBox::TfrmDirBox(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmDirBox"));
    setWindowTitle(QStringLiteral("Mission Directory Selection"));
    SetFixedClientSize(242, 273);
    setFont(ArialFont(12));

    Label1 = NewLabel(this, "Label1", QStringLiteral("Select Mission Directory"), QRect{32, 16, 183, 18});
    Label1->setFont(ArialFont(16, true, true));
    // The caption's last letter must not be cut where this font runs a few
    // pixels wider than the width the layout was drawn for.
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());

    dlbMisDir = new TDirectoryListBox{this};
    dlbMisDir->setObjectName(QStringLiteral("dlbMisDir"));
    dlbMisDir->setGeometry(32, 48, 177, 145);
    dlbMisDir->setAccessibleName(Label1->text());
    dlbMisDir->verticalScrollBar()->setAccessibleName(Label1->text() + QStringLiteral(" scroll bar"));

    dcbMisDir = new TDriveComboBox{this};
    dcbMisDir->setObjectName(QStringLiteral("dcbMisDir"));
    dcbMisDir->setGeometry(32, 200, 177, 21);
    dcbMisDir->setAccessibleDescription(QStringLiteral("Drive"));
    dcbMisDir->SetDirList(dlbMisDir);

    btnOK = NewButton(this, "btnOK", QStringLiteral("OK"), QRect{88, 232, 75, 25});
    btnOK->setFont(ArialFont(15, true));
    ConnectGuarded(btnOK, &QPushButton::clicked, this, &TfrmDirBox::btnOKClick);

    setTabOrder(dlbMisDir, dcbMisDir);
    setTabOrder(dcbMisDir, btnOK);
}

void TfrmDirBox::SetDirectory(const std::string& path)
{
    if (path.empty())
        return;
    // The folder itself when it can be entered, else the nearest one above.
    std::string folder = NormaliseFolder(path);
    for (;;) {
        try {
            if (folder == dlbMisDir->Directory())
                dlbMisDir->Rescan();
            else
                dlbMisDir->SetDirectory(folder);
            return;
        } catch (const platform::EInOutError&) {
            if (folder == RootFolder)
                break;
            folder = ParentFolder(folder);
        }
    }
    // Even the root failed: the home folder, and let its error through.
    dlbMisDir->SetDirectory(platform::HomeDir());
}

void TfrmDirBox::btnOKClick()
{
    emit DirectoryChosen(dlbMisDir->Directory());
}

} // namespace kmfm::ui
