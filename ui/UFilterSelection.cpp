// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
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

#include <string>
#include <vector>

namespace kmfm::ui {

namespace {
constexpr int SwitchLeft = 50;
constexpr int SwitchSize = 17;
constexpr int CategoryButtonLeft = 72;
constexpr QSize CategoryButtonSize{185, 25};
// The button sits 4 pixels above its switch so both are centred on one line.
constexpr int ButtonAboveSwitch = 4;
constexpr int FirstCategoryTop = 160;
constexpr int CategoryStep = 32;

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
    static_assert(FilterCategories.size() == Categories);
    for (std::size_t c = 0; c < Categories; ++c)
        AddCategory(c, FirstCategoryTop + static_cast<int>(c) * CategoryStep);

    btnOK = NewButton(this, "btnOK", QStringLiteral("OK"), QRect{96, 336, 129, 33});
    btnOK->setFont(ArialFont(19, true));

    ConnectGuarded(btnOK, &QPushButton::clicked, this, &TfrmFilterSelection::btnOKClick);

    // Buttons first, then their switches, then OK and the file kind.
    std::vector<QWidget*> chain{CategoryButtons.begin(), CategoryButtons.end()};
    chain.insert(chain.end(), Switches.begin(), Switches.end());
    chain.insert(chain.end(), {btnOK, rbtnMissionFiles, rbtnVideoFiles});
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

void TfrmFilterSelection::AddCategory(std::size_t category, int top)
{
    const TFilterCategory& c = FilterCategories[category];
    const std::string key{c.Key};
    QCheckBox* box = NewCheckBox(this, ("cb" + key).c_str(), QString{}, QRect{SwitchLeft, top, SwitchSize, SwitchSize});
    // The switch has no caption of its own: the button beside it names it.
    box->setAccessibleName(CaptionText(c.Name));
    QPushButton* button = NewButton(this, ("btnF" + key).c_str(), CaptionText(c.Name),
                                    QRect{QPoint{CategoryButtonLeft, top - ButtonAboveSwitch}, CategoryButtonSize});
    button->setEnabled(false);
    Switches[category] = box;
    CategoryButtons[category] = button;
    ConnectGuarded(box, &QCheckBox::clicked, this, [box, button] { button->setEnabled(box->isChecked()); });
    ConnectGuarded(button, &QPushButton::clicked, this,
                   [this, category] { emit CategoryRequested(static_cast<int>(category)); });
}

void TfrmFilterSelection::btnOKClick()
{
    for (std::size_t c = 0; c < Categories; ++c)
        Filter.*FilterCategories[c].Switch = Switches[c]->isChecked();
    FileType = rbtnMissionFiles->isChecked() ? FileTypeMission : FileTypeVideo;
    emit Accepted();
}

void TfrmFilterSelection::ShowFileKind(TFileKind kind)
{
    (kind == FileTypeVideo ? rbtnVideoFiles : rbtnMissionFiles)->setChecked(true);
}

} // namespace kmfm::ui
