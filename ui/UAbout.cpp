// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/UAbout.h"

#include "platform/DataDirs.h"
#include "ui/AppSetup.h"
#include "widgets/Controls.h"
#include "widgets/ErrorBox.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace kmfm::ui {

TAboutBox::TAboutBox(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About..."));
    SetFixedClientSize(294, 227);
    setFont(ArialFont(13, true));

    Panel1 = new QFrame{this};
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 277, 169);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setAccessibleName(QStringLiteral("About"));

    ProgramIcon = NewLabel(Panel1, "ProgramIcon", QString{}, QRect{16, 24, 32, 32});
    ProgramIcon->setAccessibleName(QStringLiteral("Program icon"));
    // The picture is optional: without it the place stays empty.
    const QPixmap icon = QPixmap::fromImage(ProgramIconImage());
    if (!icon.isNull())
        ProgramIcon->setPixmap(icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    ProductName = NewLabel(Panel1, "ProductName", QStringLiteral("Korvane Mission File Manager"), QRect{62, 24, 0, 0});
    Version = NewLabel(Panel1, "Version", QStringLiteral("Version " KMFM_VERSION), QRect{70, 43, 0, 0});
    Copyright = NewLabel(Panel1, "Copyright", QStringLiteral("Written by the kmfm contributors"), QRect{8, 70, 0, 0});
    // An installed program points to what the player has: its manual page
    // and its README under P/share/doc/kmfm; a build folder to its sources.
    const std::string docDir = platform::InstalledDocDir();
    const bool installed = !docDir.empty();
    Address =
        NewLabel(Panel1, "Address",
                 installed ? QStringLiteral("Manual page: man kmfm") : QStringLiteral("Project home: see README.md"),
                 QRect{8, 88, 0, 0});
    for (QLabel* label : {ProductName, Version, Copyright, Address})
        label->adjustSize();

    const QFont small = ArialFont(11);
    Comments = NewLabel(Panel1, "Comments", QStringLiteral("Lists, filters and starts Korvane missions and videos."),
                        QRect{8, 112, 261, 16});
    Comments->setFont(small);
    Comments->setWordWrap(true);
    Address1 = NewLabel(Panel1, "Address1",
                        installed ? QStringLiteral("The README file:") : QStringLiteral("Source and documentation:"),
                        QRect{8, 128, 0, 0});
    // Compressed, as the distribution keeps its documentation.
    const QString readme = QString::fromStdString(docDir) + QStringLiteral("README.md.gz");
    Address2 = NewLabel(Panel1, "Address2", installed ? readme : QStringLiteral("README.md in the source folder"),
                        QRect{48, 142, 0, 0});
    for (QLabel* label : {Address1, Address2}) {
        label->setFont(small);
        label->adjustSize();
    }
    if (installed) {
        // A long prefix is shortened in its middle to stay inside the panel;
        // the whole path stays in the tip and for screen readers.
        const int room = Panel1->width() - Address2->x() - Panel1->frameWidth() - 2;
        Address2->setText(QFontMetrics{small}.elidedText(readme, Qt::ElideMiddle, room));
        Address2->adjustSize();
        Address2->setToolTip(readme);
        Address2->setAccessibleName(readme);
    }

    OKButton = NewButton(this, "OKButton", QStringLiteral("OK"), QRect{118, 183, 64, 33});
    OKButton->setDefault(true);
    ConnectGuarded(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick()
{
    emit Accepted();
    close();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // The default button: Enter that no control took means OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OKButton->click();
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    OKButton->setFocus(Qt::OtherFocusReason);
}

} // namespace kmfm::ui
