// The details panel as the player sees it: what is left on the screen when it
// empties, and texts too long for its frame.
#include "tests/ui/MainWindowFixture.h"

#include "catalogue/Catalogue.h"
#include "ui/UFilterSelection.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <filesystem>

namespace kmfm::test {
namespace {

class DetailsPanelTest : public MainWindowTest {
protected:
    // What the window's backing store holds inside the panel's frame: the
    // pixels the screen gets on every expose, painted or not.
    QImage OnScreen(ui::TfrmMisList& w)
    {
        QApplication::processEvents();
        QTest::qWait(50);
        const QRect panel = Find<QFrame>("Bevel1").geometry();
        return QGuiApplication::primaryScreen()
            ->grabWindow(w.winId(), panel.x(), panel.y(), panel.width(), panel.height())
            .toImage();
    }
    // The same area painted afresh.
    QImage Painted(ui::TfrmMisList& w) { return w.grab(Find<QFrame>("Bevel1").geometry()).toImage(); }
};

TEST_F(DetailsPanelTest, TheNotFoundStateLeavesAnEmptyPanelOnTheScreen)
{
    // Long values, so every label had a wide area to give back.
    tools::TMissionWriter writer;
    tools::TFlight flight;
    flight.WingSize = 4;
    flight.Waypoints = {{0, 0, 333}, {6400000, 0, 333}};
    writer.StartTime(1152000).Side(3).MisClass(4).Title("Operation Northern Lights").Flight(flight).Weather(true);
    writer.Save(MissionDir() + "operation.mis");
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    WaitForRefresh();
    const QImage listed = OnScreen(w);
    ASSERT_EQ(listed, Painted(w).convertToFormat(listed.format()));

    // Nothing of the other kind: the not-found state.
    // Wing Size ticked with no size chosen: nothing passes.
    QTest::mouseClick(&Find<QWidget>("bbtnMisFileFilter"), Qt::LeftButton);
    QWidget* filter = FilterSelectionForm();
    ASSERT_TRUE(filter->isVisible());
    QTest::mouseClick(filter->findChild<QWidget*>(QStringLiteral("cbWS")), Qt::LeftButton);
    QTest::mouseClick(filter->findChild<QWidget*>(QStringLiteral("btnOK")), Qt::LeftButton);
    WaitForRefresh();
    ASSERT_FALSE(filter->isVisible());
    ASSERT_EQ(w.MisCount, 0);
    const QImage empty = OnScreen(w);
    EXPECT_NE(empty, listed);
    EXPECT_EQ(empty, Painted(w).convertToFormat(empty.format())) << "the old values stay painted beside their captions";

    // An empty panel painted from the start looks the same.
    forms_.reset();
    std::filesystem::remove(MissionDir() + "operation.mis");
    ui::TfrmMisList& fresh = Create();
    fresh.Show();
    WaitForRefresh();
    EXPECT_EQ(OnScreen(fresh), empty);
}

} // namespace
} // namespace kmfm::test
