// The scan's thread hands its outcome over sorted: in the order asked for
// last, whether it was asked for while the files were read or once the
// thread had ended and its outcome waited to be handed over; a cancelled
// scan's outcome never arrives.
#include "tests/ui/MainWindowFixture.h"

#include "ui/BackgroundScan.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <thread>

namespace kmfm::test {
namespace {

using namespace std::chrono_literals;

class BackgroundScanTest : public MainWindowTest {
protected:
    // Titles that run against the file names: T199 is m000.mis.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (int i = 0; i < Files; ++i) {
            char name[16];
            char title[16];
            std::snprintf(name, sizeof name, "m%03d.mis", i);
            std::snprintf(title, sizeof title, "T%03d", Files - 1 - i);
            AddMission(name, title);
        }
    }
    static void ExpectTitleOrder(const ui::TSortedScan& outcome)
    {
        EXPECT_EQ(outcome.Key, TSortKey::Title);
        ASSERT_EQ(outcome.Scan.Entries.size(), std::size_t{Files});
        ASSERT_EQ(outcome.Order.size(), std::size_t{Files});
        for (int row = 0; row < Files; ++row) {
            char title[16];
            std::snprintf(title, sizeof title, "T%03d", row);
            EXPECT_EQ(outcome.Scan.Entries[outcome.Order[static_cast<std::size_t>(row)]].MisName, title);
        }
    }
    static constexpr int Files = 200;
};

TEST_F(BackgroundScanTest, TheOutcomeComesInTheOrderAskedForLast)
{
    const struct {
        const char* when;
        std::chrono::milliseconds after;
    } cases[] = {{"while the files are read", 0ms}, {"once the thread has ended", 500ms}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ui::TBackgroundScan scan;
        QSignalSpy finished{&scan, &ui::TBackgroundScan::Finished};
        scan.Start(MissionDir(), TFileKind::Mission, {}, TSortKey::FileName, 4);
        // No events meanwhile, so nothing is handed over before SortBy.
        std::this_thread::sleep_for(c.after);
        scan.SortBy(TSortKey::MisType);
        scan.SortBy(TSortKey::Title);
        ASSERT_TRUE(finished.wait(30000));
        ExpectTitleOrder(scan.TakeOutcome());
        EXPECT_EQ(finished.size(), 1);
    }
}

TEST_F(BackgroundScanTest, OnlyTheScanStartedLastArrives)
{
    ui::TBackgroundScan scan;
    QSignalSpy finished{&scan, &ui::TBackgroundScan::Finished};
    scan.Start(MissionDir(), TFileKind::Mission, {}, TSortKey::FlightTime, 4);
    scan.SortBy(TSortKey::WingSize);
    scan.Start(MissionDir(), TFileKind::Mission, {}, TSortKey::Title, 4);
    ASSERT_TRUE(finished.wait(30000));
    ExpectTitleOrder(scan.TakeOutcome());
    // The first one's thread ends meanwhile and is joined, without a word.
    QTest::qWait(200);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(scan.Running());
}

} // namespace
} // namespace kmfm::test
