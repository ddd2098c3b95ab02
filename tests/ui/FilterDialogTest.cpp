// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The six filter dialogs on their own: what they show, their keyboard, and how
// their check boxes, buttons and close boxes change the filter state.
#include "tests/support/InputProbe.h"
#include "tests/ui/FilterFixture.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <cstdlib>
#include <vector>

namespace kmfm::test {
namespace {

QWidget* FilterSetting()
{
    return TProgramFixture::FilterSelectionForm();
}
QWidget* WingSize()
{
    return TProgramFixture::WSForm();
}
QWidget* MissionType()
{
    return TProgramFixture::MTForm();
}
QWidget* Side()
{
    return TProgramFixture::SDForm();
}
QWidget* TimeOfDay()
{
    return TProgramFixture::TDForm();
}
QWidget* MissionClass()
{
    return TProgramFixture::MCForm();
}

struct TCategoryRow {
    const char* box;    // switch in the Filter Setting dialog
    const char* button; // opens the category dialog
    QWidget* (*dialog)();
    const char* caption;
};

const std::vector<TCategoryRow> Categories{
    {"cbWS", "btnFWS", WingSize, "Wing Size"},
    {"cbMT", "btnFMT", MissionType, "Mission Type"},
    {"cbSD", "btnFSD", Side, "Side"},
    {"cbTD", "btnFTD", TimeOfDay, "Time of Day"},
    {"cbMC", "btnFMC", MissionClass, "Mission Class"},
};

struct TFlagRow {
    QWidget* (*dialog)();
    const char* box;
    const char* caption;
    bool TFilterSettings::*flag;
};

// Every check box of the category dialogs, top to bottom, with its flag.
const std::vector<TFlagRow> Flags{
    {WingSize, "cbWS1", "Solo", &TFilterSettings::cbWS1},
    {WingSize, "cbWS2", "2", &TFilterSettings::cbWS2},
    {WingSize, "cbWS3", "3", &TFilterSettings::cbWS3},
    {WingSize, "cbWS4", "4", &TFilterSettings::cbWS4},
    {MissionType, "cbMTNothing", "Nothing", &TFilterSettings::cbMTNothing},
    {MissionType, "cbMTEscort", "Escort", &TFilterSettings::cbMTEscort},
    {MissionType, "cbMTCAP", "CAP", &TFilterSettings::cbMTCAP},
    {MissionType, "cbMTIntercept", "Intercept", &TFilterSettings::cbMTIntercept},
    {MissionType, "cbMTGAI", "GAI", &TFilterSettings::cbMTGAI},
    {MissionType, "cbMTCAS", "CAS", &TFilterSettings::cbMTCAS},
    {MissionType, "cbMTFighterSwp", "Fighter Sweep", &TFilterSettings::cbMTFighterSwp},
    {MissionType, "cbMTGAttack", "Ground Attack", &TFilterSettings::cbMTGAttack},
    {MissionType, "cbMTAntiradar", "Antiradar", &TFilterSettings::cbMTAntiradar},
    {MissionType, "cbMTPpStrike", "Pinpoint Strike", &TFilterSettings::cbMTPpStrike},
    {MissionType, "cbMTAsStrike", "Antiship Strike", &TFilterSettings::cbMTAsStrike},
    {MissionType, "cbMTRwAttack", "Runway Attack", &TFilterSettings::cbMTRwAttack},
    {MissionType, "cbMTObserv", "Observation", &TFilterSettings::cbMTObserv},
    {Side, "cbSDRussia", "Russia", &TFilterSettings::cbSDRussia},
    {Side, "cbSDUkraine", "Ukraine", &TFilterSettings::cbSDUkraine},
    {Side, "cbSDTurkey", "Turkey", &TFilterSettings::cbSDTurkey},
    {Side, "cbSDUSA", "USA", &TFilterSettings::cbSDUSA},
    {Side, "cbSDUnknown", "Unknown", &TFilterSettings::cbSDUnknown},
    {TimeOfDay, "cbTDDay", "Day", &TFilterSettings::cbTDDay},
    {TimeOfDay, "cbTDNight", "Night", &TFilterSettings::cbTDNight},
    {TimeOfDay, "cbTDDawn", "Dawn", &TFilterSettings::cbTDDawn},
    {TimeOfDay, "cbTDDusk", "Dusk", &TFilterSettings::cbTDDusk},
    {MissionClass, "cbMCNonClass", "Not Classified", &TFilterSettings::cbMCNonClass},
    {MissionClass, "cbMCTraining", "Training", &TFilterSettings::cbMCTraining},
    {MissionClass, "cbMCPilot", "Pilot", &TFilterSettings::cbMCPilot},
    {MissionClass, "cbMCSqLeader", "Squadron Leader", &TFilterSettings::cbMCSqLeader},
    {MissionClass, "cbMCGeneral", "General", &TFilterSettings::cbMCGeneral},
};

// The names of the flags that are set, for readable failures.
QStringList SetFlags()
{
    QStringList set;
    const char* const switches[] = {"FilterWS", "FilterMT", "FilterSD", "FilterTD", "FilterMC"};
    const bool TFilterSettings::*const switchFlags[] = {&TFilterSettings::FilterWS, &TFilterSettings::FilterMT,
                                                        &TFilterSettings::FilterSD, &TFilterSettings::FilterTD,
                                                        &TFilterSettings::FilterMC};
    for (int i = 0; i < 5; ++i)
        if (Filter.*switchFlags[i])
            set << QString::fromLatin1(switches[i]);
    for (const TFlagRow& row : Flags)
        if (Filter.*row.flag)
            set << QString::fromLatin1(row.box);
    return set;
}

class FilterDialogs : public FilterDialogTest {
protected:
    // Opens Filter Setting, switches the category on and opens its dialog.
    QWidget* OpenCategory(const TCategoryRow& row)
    {
        FilterSelectionForm()->Show();
        if (!Ticked(FilterSetting(), row.box))
            Click(FilterSetting(), row.box);
        Click(FilterSetting(), row.button);
        return row.dialog();
    }
};

// ---- what the dialogs show -------------------------------------------------

struct TControlRow {
    const char* name;
    QRect geometry;
    const char* caption;
    int pixelSize;
    bool enabled;
};

TEST_F(FilterDialogs, FilterSettingShowsItsControlsAtStartUp)
{
    const std::vector<TControlRow> controls{
        {"Label3", {32, 24, 150, 19}, "File Type Selection:", 16, true},
        {"Bevel1", {24, 32, 249, 73}, nullptr, 0, true},
        {"rbtnMissionFiles", {48, 52, 137, 17}, "Mission Files", 16, true},
        {"rbtnVideoFiles", {48, 76, 137, 17}, "Video Files", 16, true},
        {"Label1", {32, 120, 161, 19}, "Filter Type Selection:", 16, true},
        {"Bevel2", {24, 128, 249, 197}, nullptr, 0, true},
        {"cbWS", {50, 160, 17, 17}, "", 15, true},
        {"btnFWS", {72, 156, 185, 25}, "Wing Size", 15, false},
        {"cbMT", {50, 192, 17, 17}, "", 15, true},
        {"btnFMT", {72, 188, 185, 25}, "Mission Type", 15, false},
        {"cbSD", {50, 224, 17, 17}, "", 15, true},
        {"btnFSD", {72, 220, 185, 25}, "Side", 15, false},
        {"cbTD", {50, 256, 17, 17}, "", 15, true},
        {"btnFTD", {72, 252, 185, 25}, "Time of Day", 15, false},
        {"cbMC", {50, 288, 17, 17}, "", 15, true},
        {"btnFMC", {72, 284, 185, 25}, "Mission Class", 15, false},
        {"btnOK", {96, 336, 129, 33}, "OK", 19, true},
    };
    QWidget* dialog = FilterSetting();
    EXPECT_EQ(dialog->windowTitle(), "Filter Setting");
    EXPECT_FALSE(dialog->isVisible());
    for (const TControlRow& row : controls) {
        SCOPED_TRACE(row.name);
        QWidget* widget = Find<QWidget>(dialog, row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), dialog);
        EXPECT_EQ(widget->geometry(), row.geometry);
        EXPECT_EQ(widget->isEnabled(), row.enabled);
        if (!row.caption)
            continue;
        EXPECT_EQ(widget->font().family(), "Arial");
        EXPECT_EQ(widget->font().pixelSize(), row.pixelSize);
        EXPECT_TRUE(widget->font().bold());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), row.caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), row.caption);
        }
    }
    EXPECT_TRUE(Ticked(dialog, "rbtnMissionFiles"));
    EXPECT_FALSE(Ticked(dialog, "rbtnVideoFiles"));
    for (const TCategoryRow& row : Categories)
        EXPECT_FALSE(Ticked(dialog, row.box)) << row.box;
}

TEST_F(FilterDialogs, CategoryDialogsShowTheirBoxesInAColumnOnAPanel)
{
    struct TDialogRow {
        QWidget* (*dialog)();
        const char* caption;
        QPoint panel;
        int firstTop;
        int step;
        QPoint ok;
        int boxPixelSize;
        bool boxBold;
    };
    const std::vector<TDialogRow> dialogs{
        {WingSize, "Wing Size", {11, 8}, 40, 24, {40, 160}, 16, true},
        {MissionType, "Mission Type", {20, 9}, 32, 16, {56, 264}, 12, false},
        {Side, "Side", {18, 12}, 44, 24, {48, 204}, 16, true},
        {TimeOfDay, "Time of Day", {16, 4}, 48, 24, {40, 164}, 16, true},
        {MissionClass, "Mission Class", {18, 12}, 44, 24, {72, 188}, 16, true},
    };
    for (const TDialogRow& row : dialogs) {
        QWidget* dialog = row.dialog();
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(dialog->windowTitle(), row.caption);
        EXPECT_FALSE(dialog->isVisible());

        auto* ok = Find<QPushButton>(dialog, "btnOK");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->geometry(), QRect(row.ok, QSize(75, 25)));
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_EQ(ok->font().pixelSize(), 16);
        EXPECT_TRUE(ok->font().bold());
        EXPECT_FALSE(ok->isDefault());

        // The heading is the category's name with a colon, in 16 px bold.
        bool headingFound = false;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text() == QString::fromLatin1(row.caption) + ":") {
                headingFound = true;
                EXPECT_EQ(label->font().pixelSize(), 16);
                EXPECT_TRUE(label->font().bold());
            }
        }
        EXPECT_TRUE(headingFound);

        int top = row.firstTop;
        for (const TFlagRow& flag : Flags) {
            if (flag.dialog != row.dialog)
                continue;
            SCOPED_TRACE(flag.box);
            auto* box = Find<QCheckBox>(dialog, flag.box);
            ASSERT_NE(box, nullptr);
            QWidget* panel = box->parentWidget();
            ASSERT_NE(panel, dialog);
            EXPECT_EQ(panel->pos(), row.panel);
            EXPECT_EQ(box->y(), top);
            EXPECT_EQ(box->text(), flag.caption);
            EXPECT_EQ(box->font().pixelSize(), row.boxPixelSize);
            EXPECT_EQ(box->font().bold(), row.boxBold);
            EXPECT_FALSE(box->isChecked());
            // The caption fits the box: nothing is cut off.
            EXPECT_LE(box->sizeHint().width(), box->width());
            EXPECT_LE(panel->mapTo(dialog, box->geometry().bottomLeft()).y(), row.ok.y());
            top += row.step;
        }
    }
}

TEST_F(FilterDialogs, FilterSettingAndWingSizeHaveFixedFramesTheOthersResize)
{
    EXPECT_EQ(FilterSetting()->minimumSize(), QSize(298, 381));
    EXPECT_EQ(FilterSetting()->maximumSize(), QSize(298, 381));
    EXPECT_EQ(WingSize()->minimumSize(), QSize(155, 195));
    EXPECT_EQ(WingSize()->maximumSize(), QSize(155, 195));
    for (QWidget* fixed : {FilterSetting(), WingSize()})
        EXPECT_FALSE(fixed->windowFlags() & Qt::WindowMaximizeButtonHint) << fixed->windowTitle().toStdString();

    struct TSizeRow {
        QWidget* (*dialog)();
        QSize outer;
    };
    const TSizeRow resizable[] = {{MissionType, {187, 331}},
                                  {Side, {181, 276}},
                                  {TimeOfDay, {169, 228}},
                                  {MissionClass, {219, 254}}};
    for (const TSizeRow& row : resizable) {
        auto* dialog = static_cast<ui::TForm*>(row.dialog());
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->Show();
        QApplication::processEvents();
        EXPECT_EQ(dialog->frameGeometry().size(), row.outer);
        EXPECT_NE(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);

        // Controls keep their places when the window grows.
        auto* ok = Find<QPushButton>(dialog, "btnOK");
        const QPoint before = ok->pos();
        dialog->resize(dialog->size() + QSize(120, 90));
        QApplication::processEvents();
        EXPECT_EQ(ok->pos(), before);
        dialog->hide();
    }
}

// The widgets that Tab visits, in order, starting anywhere in the window.
QStringList TabChain(QWidget* window, const QStringList& among)
{
    QStringList chain;
    QWidget* start = window->findChild<QWidget*>(among.front());
    QWidget* widget = start;
    do {
        if (among.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    return chain;
}

TEST_F(FilterDialogs, TabFollowsEachDialogsOrder)
{
    const QStringList filterOrder{"btnFWS", "btnFMT", "btnFSD", "btnFTD", "btnFMC",           "cbWS",          "cbMT",
                                  "cbSD",   "cbTD",   "cbMC",   "btnOK",  "rbtnMissionFiles", "rbtnVideoFiles"};
    EXPECT_EQ(TabChain(FilterSetting(), filterOrder), filterOrder);

    const QStringList missionTypeOrder{"cbMTNothing",  "cbMTEscort",     "cbMTIntercept", "cbMTGAI",
                                       "cbMTCAS",      "cbMTFighterSwp", "cbMTGAttack",   "cbMTAntiradar",
                                       "cbMTPpStrike", "cbMTRwAttack",   "cbMTObserv",    "cbMTAsStrike",
                                       "cbMTCAP",      "btnOK"};
    EXPECT_EQ(TabChain(MissionType(), missionTypeOrder), missionTypeOrder);

    for (QWidget* (*dialog)() : {WingSize, Side, TimeOfDay, MissionClass}) {
        QStringList order;
        for (const TFlagRow& row : Flags)
            if (row.dialog == dialog)
                order << QString::fromLatin1(row.box);
        order << "btnOK";
        EXPECT_EQ(TabChain(dialog(), order), order) << dialog()->windowTitle().toStdString();
    }
}

TEST_F(FilterDialogs, EachDialogOpensOnTheFirstControlOfItsTabOrderThatTakesInput)
{
    // Filter Setting's category buttons start disabled, so its first is the Wing Size switch.
    const std::pair<QWidget* (*)(), const char*> firsts[] = {
        {FilterSetting, "cbWS"}, {WingSize, "cbWS1"},    {MissionType, "cbMTNothing"},
        {Side, "cbSDRussia"},    {TimeOfDay, "cbTDDay"}, {MissionClass, "cbMCNonClass"}};
    for (const auto& [dialog, first] : firsts) {
        SCOPED_TRACE(first);
        static_cast<ui::TForm*>(dialog())->Show();
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), first);
        dialog()->hide();
    }

    // So Space right after opening ticks Wing Size and enables its button.
    FilterSelectionForm()->Show();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(Ticked(FilterSetting(), "cbWS"));
    EXPECT_TRUE(Find(FilterSetting(), "btnFWS")->isEnabled());
}

// ---- Filter Setting's switches and buttons ---------------------------------

TEST_F(FilterDialogs, EachSwitchEnablesItsButtonExactlyWhileTicked)
{
    FilterSelectionForm()->Show();
    for (const TCategoryRow& row : Categories) {
        SCOPED_TRACE(row.box);
        auto* box = Find<QCheckBox>(FilterSetting(), row.box);
        auto* button = Find<QPushButton>(FilterSetting(), row.button);
        ASSERT_TRUE(box && button);

        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(button->isEnabled());
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(button->isEnabled());
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(button->isEnabled());
    }
    // Only the OK button stores the switches.
    EXPECT_EQ(SetFlags(), QStringList{});
}

TEST_F(FilterDialogs, CategoryButtonDisablesFilterSettingUntilItsDialogCloses)
{
    for (const TCategoryRow& row : Categories) {
        SCOPED_TRACE(row.caption);
        QWidget* dialog = OpenCategory(row);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(TakesInput(FilterSetting()));

        // A click on the disabled dialog does nothing.
        Click(FilterSetting(), "rbtnVideoFiles");
        EXPECT_FALSE(Ticked(FilterSetting(), "rbtnVideoFiles"));
        Click(FilterSetting(), row.box);
        EXPECT_TRUE(Ticked(FilterSetting(), row.box));
        Click(FilterSetting(), "btnOK");
        EXPECT_TRUE(FilterSetting()->isVisible());
        EXPECT_EQ(SetFlags(), QStringList{});

        dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(TakesInput(FilterSetting()));
        EXPECT_TRUE(FilterSetting()->isVisible());
    }
}

TEST_F(FilterDialogs, FilterSettingCloseBoxStoresNothingAndKeepsItsControls)
{
    FilterSelectionForm()->Show();
    Click(FilterSetting(), "rbtnVideoFiles");
    Click(FilterSetting(), "cbSD");
    Click(FilterSetting(), "cbMC");
    FilterSetting()->close();

    EXPECT_FALSE(FilterSetting()->isVisible());
    EXPECT_EQ(SetFlags(), QStringList{});
    EXPECT_EQ(FileType, FileTypeMission);

    FilterSelectionForm()->Show();
    EXPECT_TRUE(Ticked(FilterSetting(), "rbtnVideoFiles"));
    EXPECT_FALSE(Ticked(FilterSetting(), "rbtnMissionFiles"));
    EXPECT_TRUE(Ticked(FilterSetting(), "cbSD"));
    EXPECT_TRUE(Ticked(FilterSetting(), "cbMC"));
    EXPECT_TRUE(Find(FilterSetting(), "btnFSD")->isEnabled());
    EXPECT_FALSE(Find(FilterSetting(), "btnFWS")->isEnabled());
}

TEST_F(FilterDialogs, OkStoresTheSwitchesAndTheFileKindAndCloses)
{
    FilterSelectionForm()->Show();
    Click(FilterSetting(), "cbWS");
    Click(FilterSetting(), "cbTD");
    Click(FilterSetting(), "rbtnVideoFiles");
    Click(FilterSetting(), "btnOK");

    EXPECT_EQ(SetFlags(), (QStringList{"FilterWS", "FilterTD"}));
    EXPECT_EQ(FileType, FileTypeVideo);
    EXPECT_EQ(errors_, QStringList{});
    EXPECT_FALSE(FilterSetting()->isVisible());
    EXPECT_TRUE(TakesInput(MisListForm()));

    FilterSelectionForm()->Show();
    Click(FilterSetting(), "cbWS");
    Click(FilterSetting(), "rbtnMissionFiles");
    Click(FilterSetting(), "btnOK");
    EXPECT_EQ(SetFlags(), QStringList{"FilterTD"});
    EXPECT_EQ(FileType, FileTypeMission);
}

// ---- the category dialogs --------------------------------------------------

TEST_F(FilterDialogs, EachBoxStoresItsOwnFlagOnOk)
{
    for (const TFlagRow& row : Flags) {
        SCOPED_TRACE(row.box);
        Filter = {};
        QWidget* dialog = row.dialog();
        const auto category = std::find_if(Categories.begin(), Categories.end(),
                                           [&](const TCategoryRow& c) { return c.dialog == row.dialog; });
        OpenCategory(*category);
        Click(dialog, row.box);
        Click(dialog, "btnOK");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(TakesInput(FilterSetting()));
        EXPECT_EQ(SetFlags(), QStringList{QString::fromLatin1(row.box)});
        // Untick again for the next row.
        Click(FilterSetting(), category->button);
        Click(dialog, row.box);
        Click(dialog, "btnOK");
        EXPECT_EQ(SetFlags(), QStringList{});
    }
}

TEST_F(FilterDialogs, CloseBoxStoresNothingButTheTicksSurviveToTheNextOpening)
{
    for (const TCategoryRow& category : Categories) {
        SCOPED_TRACE(category.caption);
        QWidget* dialog = OpenCategory(category);
        std::vector<const TFlagRow*> rows;
        for (const TFlagRow& row : Flags)
            if (row.dialog == category.dialog)
                rows.push_back(&row);
        // Tick the first and the last box.
        Click(dialog, rows.front()->box);
        Click(dialog, rows.back()->box);
        dialog->close();
        EXPECT_TRUE(TakesInput(FilterSetting()));
        EXPECT_EQ(SetFlags(), QStringList{});

        Click(FilterSetting(), category.button);
        ASSERT_TRUE(dialog->isVisible());
        for (const TFlagRow* row : rows)
            EXPECT_EQ(Ticked(dialog, row->box), row == rows.front() || row == rows.back()) << row->box;

        Filter = {};
        Click(dialog, "btnOK");
        EXPECT_EQ(SetFlags(), (QStringList{rows.front()->box, rows.back()->box}));
        Filter = {};
    }
}

TEST_F(FilterDialogs, EnterPressesTheFocusedButtonAndEscapeDoesNothing)
{
    QWidget* dialog = OpenCategory(Categories[2]);
    auto* russia = Find<QCheckBox>(dialog, "cbSDRussia");
    QTest::keyClick(russia, Qt::Key_Space);
    ASSERT_TRUE(russia->isChecked());

    // No default button: Enter on a box and Escape anywhere leave it open.
    QTest::keyClick(russia, Qt::Key_Return);
    QTest::keyClick(russia, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(SetFlags(), QStringList{});

    QTest::keyClick(Find(dialog, "btnOK"), Qt::Key_Return);

    WaitForRefresh();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(SetFlags(), QStringList{"cbSDRussia"});

    QTest::keyClick(FilterSetting(), Qt::Key_Escape);
    QTest::keyClick(Find(FilterSetting(), "cbSD"), Qt::Key_Enter);
    EXPECT_TRUE(FilterSetting()->isVisible());
    QTest::keyClick(Find(FilterSetting(), "btnFSD"), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(TakesInput(FilterSetting()));
}

TEST_F(FilterDialogs, DialogsReappearWhereTheyWereClosed)
{
    QWidget* dialog = OpenCategory(Categories[1]);
    dialog->move(dialog->pos() + QPoint(37, 21));
    const QPoint moved = dialog->pos();
    dialog->close();
    Click(FilterSetting(), "btnFMT");
    EXPECT_EQ(dialog->pos(), moved);
}

TEST_F(FilterDialogs, EachDialogIsCentredAtItsFirstShowingOnly)
{
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    for (QWidget* (*dialog)() : {FilterSetting, WingSize, MissionType, Side, TimeOfDay, MissionClass}) {
        auto* form = static_cast<ui::TForm*>(dialog());
        SCOPED_TRACE(form->windowTitle().toStdString());
        form->Show();
        QApplication::processEvents();
        // Whole window, frame included; the frame may tip it by a pixel or two.
        const QPoint offset = form->frameGeometry().center() - screenCentre;
        EXPECT_LE(std::abs(offset.x()), 2) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 2) << offset.y();

        form->move(form->pos() + QPoint(-53, 29));
        const QPoint moved = form->pos();
        form->close();
        form->Show();
        QApplication::processEvents();
        EXPECT_EQ(form->pos(), moved);
        form->close();
    }
}

} // namespace
} // namespace kmfm::test
