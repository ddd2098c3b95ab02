#include "ui/UFilterSelection.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Filter.h"
#include "catalogue/FilterCaptions.h"
#include "widgets/Controls.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kmfm::ui {

namespace {
constexpr int SwitchLeft = 50;
constexpr int SwitchSize = 17;
constexpr int CategoryButtonLeft = 72;
constexpr QSize CategoryButtonSize{185, 25};
// The button sits 4 pixels above its switch so both are centred on one line.
constexpr int ButtonAboveSwitch = 4;

// Heading labels cover the frame line they sit on, like a group title.
QLabel* NewHeading(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    QLabel* label = NewLabel(parent, name, QString::fromLatin1(caption), geometry);
    label->setFont(ArialFont(16, true));
    label->setAutoFillBackground(true);
    label->raise();
    return label;
}
} // namespace

TfrmFilterSelection::TfrmFilterSelection(QWidget* parent) : TForm{parent}
{
    setObjectName(QStringLiteral("frmFilterSelection"));
    setWindowTitle(QStringLiteral("Filter Setting"));
    SetFixedClientSize(298, 381);
    setFont(ArialFont(15, true));

    Bevel1 = NewBevel(this, "Bevel1", QRect{24, 32, 249, 73});
    Bevel1->setAccessibleName(QStringLiteral("File Type Selection"));
    Label3 = NewHeading(this, "Label3", "File Type Selection:", QRect{32, 24, 150, 19});
    rbtnMissionFiles =
        NewRadioButton(this, "rbtnMissionFiles", QStringLiteral("Mission Files"), QRect{48, 52, 137, 17});
    rbtnVideoFiles = NewRadioButton(this, "rbtnVideoFiles", QStringLiteral("Video Files"), QRect{48, 76, 137, 17});
    for (QRadioButton* radio : {rbtnMissionFiles, rbtnVideoFiles})
        radio->setFont(ArialFont(16, true));
    rbtnMissionFiles->setChecked(true);

    Bevel2 = NewBevel(this, "Bevel2", QRect{24, 128, 249, 197});
    Bevel2->setAccessibleName(QStringLiteral("Filter Type Selection"));
    Label1 = NewHeading(this, "Label1", "Filter Type Selection:", QRect{32, 120, 161, 19});
    AddCategory(cbWS, "cbWS", btnFWS, "btnFWS", FilterCategories[0].Name, 160);
    AddCategory(cbMT, "cbMT", btnFMT, "btnFMT", FilterCategories[1].Name, 192);
    AddCategory(cbSD, "cbSD", btnFSD, "btnFSD", FilterCategories[2].Name, 224);
    AddCategory(cbTD, "cbTD", btnFTD, "btnFTD", FilterCategories[3].Name, 256);
    AddCategory(cbMC, "cbMC", btnFMC, "btnFMC", FilterCategories[4].Name, 288);

    btnOK = NewButton(this, "btnOK", QStringLiteral("OK"), QRect{96, 336, 129, 33});
    btnOK->setFont(ArialFont(19, true));

    ConnectGuarded(cbWS, &QCheckBox::clicked, this, &TfrmFilterSelection::cbWSClick);
    ConnectGuarded(cbMT, &QCheckBox::clicked, this, &TfrmFilterSelection::cbMTClick);
    ConnectGuarded(cbSD, &QCheckBox::clicked, this, &TfrmFilterSelection::cbSDClick);
    ConnectGuarded(cbTD, &QCheckBox::clicked, this, &TfrmFilterSelection::cbTDClick);
    ConnectGuarded(cbMC, &QCheckBox::clicked, this, &TfrmFilterSelection::cbMCClick);
    ConnectGuarded(btnFWS, &QPushButton::clicked, this, &TfrmFilterSelection::btnFWSClick);
    ConnectGuarded(btnFMT, &QPushButton::clicked, this, &TfrmFilterSelection::btnFMTClick);
    ConnectGuarded(btnFSD, &QPushButton::clicked, this, &TfrmFilterSelection::btnFSDClick);
    ConnectGuarded(btnFTD, &QPushButton::clicked, this, &TfrmFilterSelection::btnFTDClick);
    ConnectGuarded(btnFMC, &QPushButton::clicked, this, &TfrmFilterSelection::btnFMCClick);
    ConnectGuarded(btnOK, &QPushButton::clicked, this, &TfrmFilterSelection::btnOKClick);

    // Buttons first, then their switches, then OK and the file kind.
    QWidget* const chain[] = {btnFWS, btnFMT, btnFSD, btnFTD, btnFMC,           cbWS,          cbMT,
                              cbSD,   cbTD,   cbMC,   btnOK,  rbtnMissionFiles, rbtnVideoFiles};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The window opens on the first control of that order that takes input
    // (the category buttons start disabled). Left to itself the focus chain
    // would start at the radio buttons, which are created first.
    for (QWidget* widget : chain) {
        if (widget->isEnabled()) {
            widget->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void TfrmFilterSelection::AddCategory(QCheckBox*& box, const char* boxName, QPushButton*& button,
                                      const char* buttonName, std::string_view caption, int top)
{
    box = NewCheckBox(this, boxName, QString{}, QRect{SwitchLeft, top, SwitchSize, SwitchSize});
    // The switch has no caption of its own: the button beside it names it.
    box->setAccessibleName(CaptionText(caption));
    button = NewButton(this, buttonName, CaptionText(caption),
                       QRect{QPoint{CategoryButtonLeft, top - ButtonAboveSwitch}, CategoryButtonSize});
    button->setEnabled(false);
}

void TfrmFilterSelection::cbWSClick()
{
    btnFWS->setEnabled(cbWS->isChecked());
}

void TfrmFilterSelection::cbMTClick()
{
    btnFMT->setEnabled(cbMT->isChecked());
}

void TfrmFilterSelection::cbSDClick()
{
    btnFSD->setEnabled(cbSD->isChecked());
}

void TfrmFilterSelection::cbTDClick()
{
    btnFTD->setEnabled(cbTD->isChecked());
}

void TfrmFilterSelection::cbMCClick()
{
    btnFMC->setEnabled(cbMC->isChecked());
}

void TfrmFilterSelection::OpenCategory(int category)
{
    emit CategoryRequested(category);
}

void TfrmFilterSelection::btnFWSClick()
{
    OpenCategory(0);
}

void TfrmFilterSelection::btnFMTClick()
{
    OpenCategory(1);
}

void TfrmFilterSelection::btnFSDClick()
{
    OpenCategory(2);
}

void TfrmFilterSelection::btnFTDClick()
{
    OpenCategory(3);
}

void TfrmFilterSelection::btnFMCClick()
{
    OpenCategory(4);
}

void TfrmFilterSelection::btnOKClick()
{
    Filter.FilterWS = cbWS->isChecked();
    Filter.FilterMT = cbMT->isChecked();
    Filter.FilterSD = cbSD->isChecked();
    Filter.FilterTD = cbTD->isChecked();
    Filter.FilterMC = cbMC->isChecked();
    FileType = rbtnMissionFiles->isChecked() ? FileTypeMission : FileTypeVideo;
    emit Accepted();
}

} // namespace kmfm::ui
