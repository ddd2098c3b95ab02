// The real error box, as a handler's error shows it: its caption, icon,
// button, text and modality, and the window that is active afterwards.
#include "widgets/ErrorBox.h"

#include "tests/support/ErrorBoxProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace kmfm::ui {
namespace {

using test::InspectAndClose;
using test::TSeenBox;

TEST(ErrorBoxTest, StopBoxWithOneOkAndTheMessageFollowedByAFullStop)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Cannot open file \"a.mis\"", "Cannot open file \"a.mis\"."},
        {"Already ends.", "Already ends.."},
    };
    for (const auto& c : cases) {
        TSeenBox seen;
        InspectAndClose(seen);
        Guarded([&] { throw std::runtime_error{c.message}; });
        ASSERT_TRUE(seen.shown) << c.message;
        EXPECT_EQ(seen.title.toStdString(), "Korvane Mission File Manager ");
        EXPECT_EQ(seen.text.toStdString(), c.shown);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        EXPECT_EQ(seen.buttonCount, 1);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    }
}

TEST(ErrorBoxTest, TheWindowActiveBeforeIsActiveAgain)
{
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    QApplication::setActiveWindow(&second);
    ASSERT_EQ(QApplication::activeWindow(), &second);
    TSeenBox seen;
    InspectAndClose(seen);
    Guarded([] { throw std::runtime_error{"x"}; });
    ASSERT_TRUE(seen.shown);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &second);
}

// A window manager keeps a box above the window it belongs to; one that names
// no window can be buried by a click on the (blocked) window below it.
TEST(ErrorBoxTest, TheBoxIsATransientOfTheActiveWindow)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    TSeenBox seen;
    InspectAndClose(seen);
    Guarded([] { throw std::runtime_error{"x"}; });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.transientParent, window.windowHandle());
}

// A folder of thousands of unreadable files gives thousands of detail lines:
// the box stays on the screen with its details closed and open, opening them
// makes it taller, and OK stays where the player can press it.
TEST(ErrorBoxTest, ThousandsOfDetailLinesKeepTheBoxOnTheScreenClosedAndOpen)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("Broken%1.mis: Read beyond end of file").arg(i, 4, 10, QLatin1Char('0'));
    TSeenBox seen;
    InspectAndClose(seen);
    Guarded([&] { throw EDetailedError{"2000 files could not be read", lines.join('\n').toStdString()}; });

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.details.count('\n'), 1999);
    EXPECT_TRUE(seen.screen.contains(seen.frame)) << seen.frame.height();
    EXPECT_TRUE(seen.screen.contains(seen.ok));
    EXPECT_TRUE(seen.screen.contains(seen.frameWithDetails)) << seen.frameWithDetails.height();
    EXPECT_GT(seen.frameWithDetails.height(), seen.frame.height());
}

} // namespace
} // namespace kmfm::ui
