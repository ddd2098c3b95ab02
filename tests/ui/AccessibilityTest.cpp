// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// What a screen reader gets from the windows, read through Qt's accessible
// interfaces (what the AT-SPI bridge hands on): every control's name and
// role, the grid's column names and the words its pictures stand for, and
// what is announced when the highlighted row changes. The whole tree of
// every window is written to accessible-tree.txt in the test's build folder.
#include "tests/ui/FormsFixture.h"

#include "tools/MissionWriter.h"
#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "ui/UFMC.h"
#include "ui/UFMT.h"
#include "ui/UFSD.h"
#include "ui/UFTD.h"
#include "ui/UFWS.h"
#include "ui/UFilterSelection.h"
#include "ui/UMisList.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTableView>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kmfm::test {
namespace {

struct TNode {
    std::string path; // role:name from the window down, for messages
    QAccessible::Role role;
    QString name;
    QObject* object;
};

void Walk(QAccessibleInterface* node, const std::string& path, std::vector<TNode>& out, int depth = 0)
{
    if (!node || !node->isValid() || node->state().invisible || depth > 12)
        return;
    const QString name = node->text(QAccessible::Name);
    const std::string here = path + "/" + std::to_string(node->role()) + ":" + name.toStdString();
    out.push_back({here, node->role(), name, node->object()});
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), here, out, depth + 1);
}

std::vector<TNode> Tree(QWidget* window)
{
    std::vector<TNode> nodes;
    Walk(QAccessible::queryAccessibleInterface(window), {}, nodes);
    return nodes;
}

QWidget* Window(ui::TForm* form)
{
    return form;
}

std::vector<QWidget*> AllWindows()
{
    return {Window(TProgramFixture::MisListForm()), Window(TProgramFixture::FilterSelectionForm()),
            Window(TProgramFixture::WSForm()),      Window(TProgramFixture::MTForm()),
            Window(TProgramFixture::SDForm()),      Window(TProgramFixture::TDForm()),
            Window(TProgramFixture::MCForm()),      Window(TProgramFixture::DirBoxForm()),
            Window(TProgramFixture::AboutForm())};
}

// Roles Qt gives to the inner parts of scroll areas (the viewport, the scroll
// bars' holders): places, not controls, and screen readers pass over them.
bool IsContainer(QAccessible::Role role)
{
    return role == QAccessible::Client || role == QAccessible::Pane;
}

class AccessibilityTest : public TFormsFixture {
protected:
    // A mission with these codes, as the file stores them.
    void WriteCoded(const std::string& name, const std::string& title, int32_t start, bool cloudy, uint8_t side) const
    {
        tools::TFlight flight;
        flight.WingSize = 4;
        flight.MisType = 3;
        flight.Waypoints = {{0, 0, 333}, {1600000, 0, 333}};
        tools::TMissionWriter writer;
        writer.StartTime(start).Side(side).MisClass(2).Title(title).Briefing("Brief.\r\n").Flight(flight);
        writer.Weather(cloudy);
        temp_.Write("coded/" + name, writer.Bytes());
    }

    QAccessibleTableInterface* GridTable()
    {
        QAccessibleInterface* grid =
            QAccessible::queryAccessibleInterface(MisListForm()->findChild<QTableView*>(QStringLiteral("sgrdMisList")));
        return grid ? grid->tableInterface() : nullptr;
    }
};

TEST_F(AccessibilityTest, EveryControlHasANameAndEveryWindowItsRole)
{
    CreateForms(missions_ + "/");
    QFile dump{QStringLiteral(QT_TESTCASE_BUILDDIR "/accessible-tree.txt")};
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (QWidget* window : AllWindows()) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        QApplication::processEvents();
        const std::vector<TNode> tree = Tree(window);
        ASSERT_FALSE(tree.empty());
        // The main window is the program's frame, the others its dialogs.
        EXPECT_EQ(tree[0].role, window == MisListForm() ? QAccessible::Window : QAccessible::Dialog);
        EXPECT_EQ(tree[0].name, window->windowTitle());
        for (const TNode& node : tree) {
            dump.write(node.path.c_str());
            dump.write("\n");
            if (!IsContainer(node.role)) {
                EXPECT_FALSE(node.name.trimmed().isEmpty()) << node.path;
            }
            // Inside a window nothing claims a window's role (AT-SPI reads a
            // border as a frame).
            if (&node != &tree[0]) {
                EXPECT_NE(node.role, QAccessible::Window) << node.path;
                EXPECT_NE(node.role, QAccessible::Border) << node.path;
            }
        }
        if (window != MisListForm())
            window->hide();
    }

    // Controls without a caption of their own are named by what stands
    // beside them or what they show.
    const auto nameOf = [](QWidget* window, const char* control) {
        QObject* object = window->findChild<QObject*>(QString::fromLatin1(control));
        QAccessibleInterface* node = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
        return node ? node->text(QAccessible::Name) : QStringLiteral("(no control)");
    };
    const struct {
        QWidget* window;
        const char* control;
        const char* name;
    } named[] = {
        {FilterSelectionForm(), "cbWS", "Wing Size"},     {FilterSelectionForm(), "cbMT", "Mission Type"},
        {FilterSelectionForm(), "cbSD", "Side"},          {FilterSelectionForm(), "cbTD", "Time of Day"},
        {FilterSelectionForm(), "cbMC", "Mission Class"}, {MisListForm(), "sgrdMisList", "Mission list"},
        {MisListForm(), "memBriefing", "Briefing"},       {DirBoxForm(), "dlbMisDir", "Select Mission Directory"},
    };
    for (const auto& n : named)
        EXPECT_EQ(nameOf(n.window, n.control).toStdString(), n.name) << n.control;
    // On Linux a drive selector's name is what it shows, the drive chosen.
    EXPECT_EQ(nameOf(DirBoxForm(), "dcbMisDir"),
              DirBoxForm()->findChild<QComboBox*>(QStringLiteral("dcbMisDir"))->currentText());
}

// The pictures' words come from the code tables: the time of day with the
// weather, and the side's name.
TEST_F(AccessibilityTest, PictureCellsSayWhatTheyShowAndColumnsHaveNames)
{
    const struct {
        const char* file;
        int32_t start; // sixteenths of a second
        bool cloudy;
        uint8_t side;
        const char* time;
        const char* sideText;
    } cases[] = {
        {"a.mis", 50000, true, 1, "Night, cloudy", "Russia"},  // 00:52:05
        {"b.mis", 600000, false, 3, "Day, clear", "USA"},      // 10:25:00
        {"c.mis", 300000, false, 0, "Dawn, clear", "Unknown"}, // 05:12:30
        {"d.mis", 1224000, true, 4, "Dusk, cloudy", "Turkey"}, // 21:15:00
        {"e.mis", 600000, true, 9, "Day, cloudy", "Error"},
    };
    for (const auto& c : cases)
        WriteCoded(c.file, std::string{"Mission "} + c.file, c.start, c.cloudy, c.side);
    CreateForms(Root() + "/coded/");
    QAccessibleTableInterface* table = GridTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < table->rowCount(); ++row) {
        // Rows come in the folder's order; find the case by the file name.
        const QString file = table->cellAt(row, 6)->text(QAccessible::Name);
        const auto* c = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const auto& k) { return file == QString::fromLatin1(k.file); });
        ASSERT_NE(c, std::end(cases)) << file.toStdString();
        EXPECT_EQ(table->cellAt(row, 0)->text(QAccessible::Name).toStdString(), c->time) << c->file;
        EXPECT_EQ(table->cellAt(row, 3)->text(QAccessible::Name).toStdString(), c->sideText) << c->file;
        EXPECT_EQ(table->cellAt(row, 4)->text(QAccessible::Name).toStdString(), "Intercept") << c->file;
    }
    // The columns by the names of what they show, not "1" to "8".
    const char* columns[] = {"Time of Day",  "Mission Title", "Wing Size", "Side",
                             "Mission Type", "Flight Time",   "Filename",  "Mission Class"};
    ASSERT_EQ(table->columnCount(), 8);
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(table->columnDescription(column).toStdString(), columns[column]);
}

// On a row change, by key or by mouse, the cell the screen reader is told
// of (the table's focus child, which Qt names in its focus event) speaks the
// row: the title first, then the other columns.
TEST_F(AccessibilityTest, ARowChangeAnnouncesTheRowTitleFirst)
{
    WriteCoded("a.mis", "Bridge at Kerch", 50000, true, 1);
    WriteCoded("b.mis", "Convoy Escort", 600000, false, 3);
    WriteCoded("c.mis", "Dusk Sweep", 1224000, true, 4);
    CreateForms(Root() + "/coded/");
    auto* grid = MisListForm()->findChild<QTableView*>(QStringLiteral("sgrdMisList"));
    ASSERT_NE(grid, nullptr);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    const auto rowTexts = [&](int r) {
        QStringList texts;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            texts << grid->model()->index(r, c).data(Qt::DisplayRole).toString();
        return texts;
    };
    const auto announced = [&] {
        QAccessibleInterface* cell = table->focusChild();
        return cell ? cell->text(QAccessible::Name) : QString{};
    };

    const struct {
        const char* how;
        std::function<void()> move;
        int row;
    } moves[] = {
        {"Down", [&] { QTest::keyClick(grid, Qt::Key_Down); }, 1},
        {"End", [&] { QTest::keyClick(grid, Qt::Key_End); }, 2},
        {"a click on the first row's wing size",
         [&] {
             const QRect cell = grid->visualRect(grid->model()->index(0, 2));
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
         },
         0},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.how);
        m.move();
        ASSERT_EQ(grid->currentIndex().row(), m.row);
        const QString spoken = announced();
        const QStringList texts = rowTexts(m.row);
        EXPECT_TRUE(spoken.startsWith(texts[1])) << spoken.toStdString();
        for (const QString& text : texts)
            EXPECT_TRUE(spoken.contains(text)) << text.toStdString() << " in " << spoken.toStdString();
    }
    const QString first = announced();
    EXPECT_TRUE(first.contains(QStringLiteral("Night, cloudy"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Russia"))) << first.toStdString();
}

} // namespace
} // namespace kmfm::test
