#include "ui/UAbout.h"

#include "platform/DataDirs.h"
#include "ui/AppSetup.h"
#include "widgets/Controls.h"
#include "widgets/ErrorBox.h"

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

    ProgramIcon = NewLabel(Panel1, "ProgramIcon", QString{}, QRect{16, 24, 32, 32});
    // The picture is optional: without it the place stays empty.
    const QPixmap icon = QPixmap::fromImage(ProgramIconImage());
    if (!icon.isNull())
        ProgramIcon->setPixmap(icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    ProductName = NewLabel(Panel1, "ProductName", QStringLiteral("Korvane Mission File Manager"), QRect{62, 24, 0, 0});
    Version = NewLabel(Panel1, "Version", QStringLiteral("Version " KMFM_VERSION), QRect{70, 43, 0, 0});
    Copyright = NewLabel(Panel1, "Copyright", QStringLiteral("Written by the kmfm contributors"), QRect{8, 70, 0, 0});
    Address = NewLabel(Panel1, "Address", QStringLiteral("Project home: see README.md"), QRect{8, 88, 0, 0});
    for (QLabel* label : {ProductName, Version, Copyright, Address})
        label->adjustSize();

    const QFont small = ArialFont(11);
    Comments = NewLabel(Panel1, "Comments", QStringLiteral("Lists, filters and starts Korvane missions and videos."),
                        QRect{8, 112, 261, 16});
    Comments->setFont(small);
    Comments->setWordWrap(true);
    // An installed program has no source folder beside it, but its manual page.
    const bool installed = platform::ProgramLayout() == platform::TLayout::Installed;
    Address1 = NewLabel(Panel1, "Address1",
                        installed ? QStringLiteral("Documentation:") : QStringLiteral("Source and documentation:"),
                        QRect{8, 128, 0, 0});
    Address2 = NewLabel(Panel1, "Address2",
                        installed ? QStringLiteral("the manual page: man kmfm")
                                  : QStringLiteral("README.md in the source folder"),
                        QRect{48, 142, 0, 0});
    for (QLabel* label : {Address1, Address2}) {
        label->setFont(small);
        label->adjustSize();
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
