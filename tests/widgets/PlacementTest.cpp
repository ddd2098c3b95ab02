// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Where windows go on the screen, and holding a window against a window
// manager: one that moves it once (the player's drag) and one that refuses
// every correction.
#include "widgets/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << point.x() << ", " << point.y();
}

namespace kmfm::test {
namespace {

using ui::ScreenPlace;

// Screens as Qt reports them (logical pixels: the device's divided by the
// scale), with the layout's main window of 800 x 600 and the 298 x 381 Filter
// Setting dialog (as its frame adds nothing offscreen).
TEST(ScreenPlace, CentredWhereItFitsAtTheAvailableAreasTopLeftWhereItDoesNot)
{
    const struct {
        const char* what;
        QRect screen;
        QRect available;
        QSize outer;
        QPoint expected;
    } cases[] = {
        {"1024 x 768", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {800, 600}, {112, 84}},
        {"1920 x 1080 at 1.5", {0, 0, 1280, 720}, {0, 0, 1280, 720}, {800, 600}, {240, 60}},
        {"2560 x 1600 at 2", {0, 0, 1280, 800}, {0, 0, 1280, 800}, {800, 600}, {240, 100}},
        // 600 rows do not fit 540: the title bar would be above the screen.
        {"1920 x 1080 at 2", {0, 0, 960, 540}, {0, 0, 960, 540}, {800, 600}, {0, 0}},
        {"1920 x 1080 at 2, a top panel", {0, 0, 960, 540}, {0, 24, 960, 516}, {800, 600}, {0, 24}},
        {"1920 x 1080 at 2, a left panel", {0, 0, 960, 540}, {48, 0, 912, 540}, {800, 600}, {48, 0}},
        // Too wide only.
        {"a narrow screen", {0, 0, 700, 1000}, {0, 0, 700, 1000}, {800, 600}, {0, 0}},
        // A second screen right of the first.
        {"second screen", {1920, 0, 960, 540}, {1920, 0, 960, 540}, {800, 600}, {1920, 0}},
        {"second screen, fits", {1920, 0, 1280, 720}, {1920, 0, 1280, 720}, {800, 600}, {2160, 60}},
        {"Filter Setting at 1920 x 1080 at 2", {0, 0, 960, 540}, {0, 0, 960, 540}, {298, 381}, {331, 79}},
        // Exactly the available size still fits.
        {"a fit to the pixel", {0, 0, 800, 600}, {0, 0, 800, 600}, {800, 600}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenPlace(c.screen, c.available, c.outer), c.expected) << c.what;
}

// A stand-in window manager: each time the window arrives at the held place
// it puts the window back at its own place, the next time round the loop, as
// a window manager answers a configure request.
class TStubbornManager : public QObject {
public:
    TStubbornManager(QWidget* window, QPoint held, QPoint own, int refusals)
        : window_{window}, held_{held}, own_{own}, refusals_{refusals}
    {
        window->installEventFilter(this);
    }

    int arrivals{0};

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move && window_->frameGeometry().topLeft() == held_) {
            ++arrivals;
            if (arrivals <= refusals_)
                QMetaObject::invokeMethod(
                    window_, [this] { window_->move(own_); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
    QPoint held_;
    QPoint own_;
    int refusals_;
};

class HoldTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_.resize(400, 300);
        window_.move(300, 200);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    QWidget window_{};
    const QRect place_{100, 50, 400, 300};
};

TEST_F(HoldTest, AWindowMovedAwayComesBackToItsPlace)
{
    ui::THold hold{&window_, {}};
    hold.HoldAt(place_);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.frameGeometry() == place_; }, 2000));

    // The player drags it away once; a maximise is undone too.
    window_.move(10, 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.frameGeometry() == place_; }, 2000));
    window_.showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_.isMaximized() && window_.frameGeometry() == place_; }, 2000));
}

TEST_F(HoldTest, AWindowManagerThatRefusesTheMoveOnceIsAnsweredAgain)
{
    TStubbornManager manager{&window_, place_.topLeft(), QPoint{300, 200}, 1};
    ui::THold hold{&window_, {}};
    hold.HoldAt(place_);
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.arrivals >= 2 && window_.frameGeometry() == place_; }, 3000))
        << "arrivals " << manager.arrivals;
}

TEST_F(HoldTest, AWindowManagerThatAlwaysRefusesTheMoveIsGivenUpOn)
{
    TStubbornManager manager{&window_, place_.topLeft(), QPoint{300, 200}, 1 << 30};
    ui::THold hold{&window_, {}};
    hold.HoldAt(place_);
    // It tried, then it stops: over a further while, not one more move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.arrivals > 0; }, 2000));
    int before = -1;
    for (int round = 0; round < 20 && before != manager.arrivals; ++round) {
        before = manager.arrivals;
        QTest::qWait(1500);
    }
    EXPECT_EQ(manager.arrivals, before) << "the corrections never stop";
    EXPECT_EQ(window_.frameGeometry().topLeft(), QPoint(300, 200)) << "the window manager's place is kept";
    // A fight would have sent a correction for every refusal, some hundred a
    // second: a few rounds at most are a give-up.
    EXPECT_LT(manager.arrivals, 100);
}

// When a hold stops correcting: never for a player who moves the window
// again and again while every correction arrives; soon for a window manager
// whose corrections do not arrive, or that puts the window back each time it
// arrives.
TEST(CorrectionBudget, RunsOutOnlyForCorrectionsThatDoNotArriveOrComeFasterThanAPlayer)
{
    const struct {
        const char* what;
        int corrections;
        qint64 apart; // milliseconds
        bool arrive;
        // The first correction refused (1 = the first), 0 for none; a range.
        int refusedFrom;
        int refusedTo;
    } cases[] = {
        {"xdotool windowmove, 14 times 0.15 s apart", 14, 150, true, 0, 0},
        {"a player moving it for a minute", 400, 150, true, 0, 0},
        {"a window manager that never lets it arrive", 30, 20, false, 4, 12},
        {"refusals now and then, far apart", 40, 1000, false, 0, 0},
        {"put back at once each time it arrives", 200, 2, true, 20, 61},
    };
    for (const auto& c : cases) {
        ui::TCorrectionBudget budget;
        int refused = 0;
        for (int i = 0; i < c.corrections && refused == 0; ++i) {
            if (!budget.Spend(i * c.apart))
                refused = i + 1;
            else if (c.arrive)
                budget.Arrived();
        }
        if (c.refusedFrom == 0) {
            EXPECT_EQ(refused, 0) << c.what;
        } else {
            EXPECT_GE(refused, c.refusedFrom) << c.what;
            EXPECT_LE(refused, c.refusedTo) << c.what;
        }
    }
    // Run out, it starts again: the hold then holds what is left.
    ui::TCorrectionBudget budget;
    int i = 0;
    while (budget.Spend(i))
        ++i;
    EXPECT_TRUE(budget.Spend(i));
}

TEST_F(HoldTest, AWindowMovedAgainAndAgainComesBackEveryTime)
{
    ui::THold hold{&window_, {}};
    hold.HoldAt(place_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.frameGeometry() == place_; }, 2000));
    for (int move = 1; move <= 14; ++move) {
        window_.move(place_.x() + 10 * move, place_.y() + 5 * move);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window_.frameGeometry() == place_; }, 2000))
            << "move " << move << " left it at " << window_.frameGeometry().x() << ", " << window_.frameGeometry().y();
    }
}

TEST_F(HoldTest, AWindowLargerThanItsScreenIsPlacedOnceThenLeftWhereThePlayerMovesIt)
{
    const QRect available = window_.screen()->availableGeometry();
    const QRect tooTall{available.topLeft(), QSize{available.width() / 2, available.height() + 60}};
    ui::THold hold{&window_, {}};
    hold.HoldAt(tooTall);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.frameGeometry() == tooTall; }, 2000))
        << "at " << window_.frameGeometry().x() << ", " << window_.frameGeometry().y();

    // Moved by the player (in use, up, to see its bottom; the stand-in
    // screen shifts windows above its top): it stays there, its size held.
    const QPoint moved = tooTall.topLeft() + QPoint{40, 20};
    window_.move(moved);
    QTest::qWait(400);
    EXPECT_EQ(window_.frameGeometry().topLeft(), moved);
    window_.resize(200, 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.frameGeometry().size() == tooTall.size(); }, 2000));
    EXPECT_EQ(window_.frameGeometry().topLeft(), moved);
}

} // namespace
} // namespace kmfm::test
