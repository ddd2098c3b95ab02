// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The grid's context menu: opened by the right button, the Menu key and
// Shift+F10; on a row it first selects that row as a click does; its items,
// their order and the default; what its own items do; and the places where
// other features add theirs.
#include "catalogue/Catalogue.h"
#include "tests/support/EnvVar.h"
#include "tests/support/InputProbe.h"
#include "tests/ui/MainWindowFixture.h"

#include "widgets/GridMenu.h"
#include "widgets/MisListGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace kmfm::test {
namespace {

// What the popup showed: its items ("-" for a separator), the default item,
// where it opened, and the ticked order of Sort By.
struct TSeenMenu {
    bool shown{false};
    QStringList items;
    QString defaultItem;
    QPoint at;
    QString sortedBy;
};

QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

class ContextMenuTest : public MainWindowTest {
protected:
    ui::TMisListGrid& Grid() { return Find<ui::TMisListGrid>("sgrdMisList"); }
    QPoint RowCentre(int row) { return Grid().visualRect(Grid().model()->index(row, 1)).center(); }
    void ShowWindow()
    {
        WriteSettings(MissionDir());
        Create().Show();
        QApplication::processEvents();
        Grid().setFocus();
    }

    // Runs open, which should open the menu; looks at it, then chooses the
    // item named choose with the keyboard, or closes the menu.
    TSeenMenu Open(const std::function<void()>& open, const QString& choose = {})
    {
        auto seen = std::make_shared<TSeenMenu>();
        QTimer::singleShot(0, [seen, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            seen->shown = true;
            seen->items = Texts(menu->actions());
            seen->defaultItem = menu->defaultAction() ? menu->defaultAction()->text() : QString{};
            seen->at = menu->pos();
            for (QAction* action : menu->actions()) {
                if (action->menu()) {
                    for (const QAction* order : action->menu()->actions())
                        if (order->isChecked())
                            seen->sortedBy = order->text();
                }
                if (!choose.isEmpty() && action->text() == choose) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        open();
        QApplication::processEvents();
        return *seen;
    }
    void RightClick(QWidget* target, QPoint at)
    {
        QContextMenuEvent event{QContextMenuEvent::Mouse, at, target->mapToGlobal(at)};
        QApplication::sendEvent(target, &event);
    }
};

// A full list has no empty space: the list's own items are on every row too.
const QStringList RowItems{"Start Mission",
                           "Show Route",
                           "-",
                           "Add Missions...",
                           "Simulator...",
                           "-",
                           "Open Containing Folder",
                           "Copy Path",
                           "Rename...",
                           "Move to Trash",
                           "-",
                           "Refresh",
                           "Sort By"};
const QStringList EmptyItems{"Refresh", "Sort By", "-", "Add Missions...", "Simulator..."};

TEST_F(ContextMenuTest, RightButtonOnARowSelectsItAsAClickThenOffersTheRowItems)
{
    AddMissions(4);
    ShowWindow();
    const TSeenMenu seen = Open([&] { RightClick(Grid().viewport(), RowCentre(2)); });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.items, RowItems);
    EXPECT_EQ(seen.defaultItem, QStringLiteral("Start Mission"));
    // The click event's work: SelIndex, the details and the briefing.
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m02.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 02"));
}

TEST_F(ContextMenuTest, EmptySpaceAndTheNotFoundLabelOfferRefreshAndSortBy)
{
    AddMissions(2);
    ShowWindow();
    const QPoint below{RowCentre(1).x(), Grid().visualRect(Grid().model()->index(1, 1)).bottom() + 40};
    TSeenMenu seen = Open([&] { RightClick(Grid().viewport(), below); });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.items, EmptyItems);
    EXPECT_EQ(seen.defaultItem, QString{});
    EXPECT_EQ(seen.sortedBy, QStringLiteral("File Name"));
    EXPECT_EQ(Window().SelIndex, 0); // nothing was clicked

    // No videos: the label stands where the grid was, and so does the menu;
    // the keyboard reaches it from anywhere in the window.
    FileType = FileTypeVideo;
    Window().sgrdMisList_SetInfo();
    WaitForRefresh();
    WaitForRefresh();
    WaitForRefresh();
    auto& label = Find<QLabel>("lblMFileNotFound");
    ASSERT_FALSE(label.isHidden());
    seen = Open([&] { RightClick(&label, label.rect().center()); });
    EXPECT_EQ(seen.items, EmptyItems);
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier}}) {
        const Qt::Key key = modifiers ? Qt::Key_F10 : Qt::Key_Menu;
        seen = Open([&] { QTest::keyClick(&Find<QPushButton>("btnExit"), key, modifiers); });
        EXPECT_EQ(seen.items, EmptyItems) << key;
    }
}

TEST_F(ContextMenuTest, MenuKeyAndShiftF10OpenTheMenuAtTheHighlightedRow)
{
    AddMissions(20);
    ShowWindow();
    struct TCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    for (const TCase& c : {TCase{Qt::Key_Menu, {}, 15}, TCase{Qt::Key_F10, Qt::ShiftModifier, 3}}) {
        SCOPED_TRACE(c.row);
        Grid().SelectRow(c.row); // highlighted without a click: SelIndex still elsewhere
        const TSeenMenu seen = Open([&] { QTest::keyClick(&Grid(), c.key, c.modifiers); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.items, RowItems);
        EXPECT_EQ(Window().SelIndex, c.row);
        EXPECT_EQ(Text("lblFileName"), QString::asprintf("m%02d.mis", c.row));
        // It opens by the row, scrolled into view, not where the pointer is.
        const QRect row = Grid().visualRect(Grid().model()->index(c.row, 1));
        EXPECT_TRUE(Grid().viewport()->rect().contains(row));
        EXPECT_LE(std::abs(seen.at.y() - Grid().viewport()->mapToGlobal(row.bottomLeft()).y()), 1);
    }
    // F10 alone is not the menu.
    EXPECT_FALSE(Open([&] { QTest::keyClick(&Grid(), Qt::Key_F10); }).shown);
}

TEST_F(ContextMenuTest, TheStartItemFollowsTheFileKindAndStartsTheRow)
{
    AddMissions(3);
    AddMission("v.trk", "Replay");
    ShowWindow();
    Open([&] { RightClick(Grid().viewport(), RowCentre(1)); }, QStringLiteral("Start Mission"));
    EXPECT_EQ(opener_.Paths, QStringList{QString::fromStdString(MissionDir() + "m01.mis")});

    FileType = FileTypeVideo;
    Window().sgrdMisList_SetInfo();
    WaitForRefresh();
    WaitForRefresh();
    WaitForRefresh();
    const TSeenMenu seen = Open([&] { RightClick(Grid().viewport(), RowCentre(0)); }, QStringLiteral("Play Video"));
    EXPECT_EQ(seen.defaultItem, QStringLiteral("Play Video"));
    EXPECT_EQ(seen.items.first(), QStringLiteral("Play Video"));
    EXPECT_EQ(opener_.Paths.last(), QString::fromStdString(MissionDir() + "v.trk"));
}

TEST_F(ContextMenuTest, CopyPathGivesTheClipboardTheTextAndTheFileUrl)
{
    AddMission("a.mis", "Alpha");
    AddMission("b #1 100%.mis", "Bravo");
    ShowWindow();
    Open([&] { RightClick(Grid().viewport(), RowCentre(1)); }, QStringLiteral("Copy Path"));
    const QString path = QString::fromStdString(MissionDir() + "b #1 100%.mis");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), path);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().first().toLocalFile(), path);
}

TEST_F(ContextMenuTest, OtherFeaturesAddTheirItemsInTheirSections)
{
    AddMissions(2);
    ShowWindow();
    ui::TfrmMisList& w = Window();
    // The route window's item is the main window's own, as is "Add Missions...".
    QAction* route = w.findChild<QAction*>(QStringLiteral("actShowRoute"));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(Texts(w.ContextMenu().Actions(true)), RowItems);
    EXPECT_EQ(Texts(w.ContextMenu().Actions(false)), EmptyItems);
    // The menu shows what was added, and an added item runs when chosen.
    int routes = 0;
    QObject::connect(route, &QAction::triggered, [&] { ++routes; });
    const TSeenMenu seen = Open([&] { RightClick(Grid().viewport(), RowCentre(0)); }, QStringLiteral("Show Route"));
    EXPECT_EQ(seen.items.at(1), QStringLiteral("Show Route"));
    EXPECT_EQ(routes, 1);
}

// "Simulator..." opens the Simulator window from a row and from empty
// space; on a machine with no simulator it says where it looked and how to
// register one.
TEST_F(ContextMenuTest, SimulatorOpensTheSimulatorWindow)
{
    AddMissions(2);
    const TEnvVar home{"HOME", MakeDir("empty-home")};
    const TEnvVar prefix{"WINEPREFIX", nullptr};
    ShowWindow();
    Open([&] { RightClick(Grid().viewport(), RowCentre(0)); }, QStringLiteral("Simulator..."));
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("frmSimulator"))
            window = top;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(TakesInput(&Window())) << "the main window goes on while it is open";
    auto* nothing = window->findChild<QLabel*>(QStringLiteral("lblNothingFound"));
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->isVisibleTo(window));
    EXPECT_TRUE(nothing->text().contains(QStringLiteral("No simulator was found"))) << nothing->text().toStdString();
    EXPECT_TRUE(nothing->text().contains(QStringLiteral("To register it"))) << nothing->text().toStdString();
}

// With 12 rows or more the grid has no empty space, even scrolled to its end:
// Refresh and Sort By are reached from a row, and Sort By has a key of its
// own that no other key of the window takes.
TEST_F(ContextMenuTest, AFullListReachesRefreshAndSortByFromARowAndByKey)
{
    AddMissions(14);
    ShowWindow();
    Grid().scrollToBottom();
    QApplication::processEvents();
    const QPoint bottom{RowCentre(13).x(), Grid().viewport()->height() - 2};
    ASSERT_TRUE(Grid().indexAt(bottom).isValid()) << "the grid shows empty space";
    int refreshes = 0;
    QObject::connect(&Window(), &ui::TfrmMisList::RefreshStarted, [&] { ++refreshes; });
    TSeenMenu seen = Open([&] { RightClick(Grid().viewport(), bottom); }, QStringLiteral("Refresh"));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.items.mid(seen.items.size() - 3), (QStringList{"-", "Refresh", "Sort By"}));
    EXPECT_EQ(refreshes, 1) << "Refresh chosen on a row reads the folder again";
    WaitForRefresh();

    QAction* sortBy = nullptr;
    for (QAction* action : Window().ContextMenu().Actions(true))
        if (action->menu() && action->text() == QStringLiteral("Sort By"))
            sortBy = action;
    ASSERT_NE(sortBy, nullptr);
    const QKeySequence key{Qt::CTRL | Qt::SHIFT | Qt::Key_S};
    EXPECT_EQ(sortBy->shortcut(), key);
    // No two of the window's keys are one (Qt would run neither).
    QList<QKeySequence> keys;
    for (const QAction* action : Window().findChildren<QAction*>())
        for (const QKeySequence& shortcut : action->shortcuts())
            keys << shortcut;
    for (const QKeySequence& shortcut : keys)
        EXPECT_EQ(keys.count(shortcut), 1) << shortcut.toString().toStdString();

    // The key opens the orders at the highlighted row, to be chosen with the
    // keyboard: the second is Title.
    QString opened;
    QPoint openedAt;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = menu->title();
        openedAt = menu->pos();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    Grid().SelectRow(13);
    Window().activateWindow();
    QApplication::setActiveWindow(&Window());
    QTest::keyClick(&Grid(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringLiteral("Sort By"));
    const QRect row = Grid().visualRect(Grid().model()->index(13, 1));
    EXPECT_LE(std::abs(openedAt.y() - Grid().viewport()->mapToGlobal(row.bottomLeft()).y()), 1);
    EXPECT_EQ(Window().SortOrder(), TSortKey::Title);
}

} // namespace
} // namespace kmfm::test
