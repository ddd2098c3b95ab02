// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Every window rendered under a dark desktop palette: each text must stand
// out from what it is drawn on by at least 4.5 : 1 (WCAG's contrast ratio of
// relative luminances), measured on the rendered pixels. The main window's
// silver and its grid's white are the layout's own, so their texts must not
// take the desktop's light text colour; the dialogs follow the desktop.
//
// Run with KMFM_TEST_DESKTOP_PALETTE=1 under a real dark desktop theme (the
// qt6ct check does), it takes the palette the theme gave instead of its own.
#include "platform/CompilerWarnings.h"
#include "tests/ui/FormsFixture.h"

#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "ui/UFMC.h"
#include "ui/UFMT.h"
#include "ui/UFSD.h"
#include "ui/UFTD.h"
#include "ui/UFWS.h"
#include "ui/UFilterSelection.h"
#include "ui/UMisList.h"
#include "widgets/MisListGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace kmfm::test {
namespace {

// qt6ct's "darker" colour scheme, the dark scheme players pick there, in
// QPalette's role order: active (and inactive) colours, then disabled ones.
constexpr const char* DarkerActive[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                                        "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                                        "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff"};
constexpr const char* DarkerDisabled[] = {"#808080", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#808080",
                                          "#ffffff", "#808080", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#808080",
                                          "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff"};

QPalette DarkerPalette()
{
    QPalette palette;
    for (int role = 0; role < static_cast<int>(std::size(DarkerActive)); ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        if (r == QPalette::NoRole)
            continue;
        palette.setColor(QPalette::Active, r, QColor{QString::fromLatin1(DarkerActive[role])});
        palette.setColor(QPalette::Inactive, r, QColor{QString::fromLatin1(DarkerActive[role])});
        palette.setColor(QPalette::Disabled, r, QColor{QString::fromLatin1(DarkerDisabled[role])});
    }
    return palette;
}

double Channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb colour)
{
    return 0.2126 * Channel(qRed(colour)) + 0.7152 * Channel(qGreen(colour)) + 0.0722 * Channel(qBlue(colour));
}

double ContrastRatio(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One text on screen: the background is the colour most pixels of its place
// have, the text's colour the pixel furthest from it (the core of a stroke,
// where anti-aliasing leaves the pure colour).
struct TMeasure {
    QRgb background{};
    QRgb text{};
    double ratio{1.0};
};

TMeasure Measure(const QImage& image, const QRect& place)
{
    const QRect area = place.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    TMeasure m;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            m.background = colour;
        }
    }
    m.text = m.background;
    for (const auto& [colour, count] : counts) {
        const double ratio = ContrastRatio(colour, m.background);
        if (ratio > m.ratio) {
            m.ratio = ratio;
            m.text = colour;
        }
    }
    return m;
}

struct TTextPlace {
    std::string what;
    QRect place; // in the window's pixels
};

QRect InWindow(const QWidget* widget, const QWidget* window, const QRect& rect)
{
    return QRect{widget->mapTo(window, rect.topLeft()), rect.size()};
}

// Where each control of a window draws its text. Pictures are left out of
// these places (the grid's picture columns, the buttons' and the folder
// list's pictures are removed before rendering), so only text can meet the
// ratio.
std::vector<TTextPlace> TextPlaces(QWidget* window)
{
    std::vector<TTextPlace> places;
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    const auto name = [window](const QWidget* w, const QString& detail = {}) {
        return window->objectName().toStdString() + "/" + w->objectName().toStdString() +
               (detail.isEmpty() ? "" : " " + detail.toStdString());
    };
    KMFM_GCC12_FALSE_RESTRICT_END
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty())
                places.push_back({name(label, label->text()), InWindow(label, window, label->contentsRect())});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QStyle::SubElement contents = qobject_cast<QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
                                                : qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                                      : QStyle::SE_PushButtonContents;
            const QRect rect = button->style()->subElementRect(contents, &option, button);
            places.push_back({name(button, button->text()), InWindow(button, window, rect)});
        } else if (auto* grid = qobject_cast<ui::TMisListGrid*>(w)) {
            const QAbstractItemModel* model = grid->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    const QString text = index.data().toString();
                    const QRect cell = grid->visualRect(index).adjusted(1, 0, -1, -1); // not the grid lines
                    if (text.isEmpty() || !grid->viewport()->rect().contains(cell))
                        continue;
                    places.push_back({name(grid, QStringLiteral("row %1 \"%2\"").arg(row).arg(text)),
                                      InWindow(grid->viewport(), window, cell)});
                }
            }
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int row = 0; row < list->count(); ++row) {
                const QRect item = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
                if (item.height() == list->visualItemRect(list->item(row)).height())
                    places.push_back({name(list, list->item(row)->text()), InWindow(list->viewport(), window, item)});
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            places.push_back({name(memo), InWindow(memo->viewport(), window, memo->viewport()->rect())});
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            places.push_back({name(combo, combo->currentText()), InWindow(combo, window, field)});
        }
    }
    return places;
}

class DarkPaletteTest : public TFormsFixture {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        if (!std::getenv("KMFM_TEST_DESKTOP_PALETTE"))
            QApplication::setPalette(DarkerPalette());
        TFormsFixture::SetUp();
        // Rows enough for the selected one and others below it.
        const struct {
            const char* file;
            const char* title;
        } more[] = {{"missions/b.mis", "Bridge at Kerch"},
                    {"missions/c.mis", "Convoy Escort"},
                    {"missions/d.mis", "Dusk Sweep"}};
        for (const auto& m : more)
            WriteMission(m.file, m.title);
    }
    void TearDown() override
    {
        TFormsFixture::TearDown();
        QApplication::setPalette(saved_);
    }

    QPalette saved_;
};

TEST_F(DarkPaletteTest, EveryTextStandsOutFromItsBackgroundInEveryWindow)
{
    const QPalette desktop = QApplication::palette();
    ASSERT_LT(desktop.color(QPalette::Window).lightness(), 100) << "the desktop palette is not a dark one";
    ASSERT_GT(desktop.color(QPalette::WindowText).lightness(), 155);

    CreateForms(missions_ + "/");
    ASSERT_GE(MisListForm()->findChild<ui::TMisListGrid*>(QStringLiteral("sgrdMisList"))->model()->rowCount(), 4);
    FilterSelectionForm()->findChild<QCheckBox*>(QStringLiteral("cbSD"))->click();
    DirBoxForm()->SetDirectory(missions_);

    const QString folder = QString::fromUtf8(KMFM_SCREENSHOT_DIR) + QStringLiteral("/dark");
    ASSERT_TRUE(QDir{}.mkpath(folder));
    QWidget* const windows[] = {MisListForm(), FilterSelectionForm(), WSForm(),   MTForm(), SDForm(), TDForm(),
                                MCForm(),      DirBoxForm(),          AboutForm()};
    std::vector<std::string> measured;
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        QApplication::processEvents();
        // A screenshot as the player sees it, then the pictures away and no
        // focus frame, so only texts are measured.
        EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + window->objectName() + QStringLiteral(".png")));
        for (QPushButton* button : window->findChildren<QPushButton*>())
            button->setIcon(QIcon{});
        for (QListWidget* list : window->findChildren<QListWidget*>())
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setIcon(QIcon{});
        if (QWidget* focus = window->focusWidget())
            focus->clearFocus();
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        for (const TTextPlace& text : TextPlaces(window)) {
            const TMeasure m = Measure(image, text.place);
            measured.push_back(text.what);
            EXPECT_GE(m.ratio, 4.5) << text.what << ": text " << QColor{m.text}.name().toStdString() << " on "
                                    << QColor{m.background}.name().toStdString();
        }
        if (window != MisListForm())
            window->hide();
    }
    // The texts on the layout's own colours were among them: the heading,
    // the grid's rows below the selected one, the briefing, the details.
    for (const char* wanted :
         {"frmMisList/Label1 Select A Mission", "frmMisList/sgrdMisList row 0", "frmMisList/sgrdMisList row 3",
          "frmMisList/memBriefing", "frmMisList/Label2 Filename:", "frmMisList/lblFileName", "frmMisList/lblFTime",
          "frmFilterSelection/rbtnMissionFiles", "frmDirBox/dlbMisDir", "AboutBox/ProductName"}) {
        EXPECT_TRUE(std::any_of(measured.begin(), measured.end(), [&](const std::string& what) {
            return what.rfind(wanted, 0) == 0;
        })) << wanted;
    }
}

} // namespace
} // namespace kmfm::test
