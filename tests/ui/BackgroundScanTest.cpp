// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The scan's thread hands its outcome over sorted: in the order asked for
// last, whether it was asked for while the files were read or once the
// thread had ended and its outcome waited to be handed over; a cancelled
// scan's outcome never arrives.
#include "tests/ui/MainWindowFixture.h"

#include "ui/BackgroundScan.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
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

// The files of folder opened from now on, as the kernel saw them opened.
class TOpenCounter {
public:
    explicit TOpenCounter(const std::string& folder) : fd_{inotify_init1(IN_NONBLOCK | IN_CLOEXEC)}
    {
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_OPEN) < 0)
            ADD_FAILURE() << "no inotify watch on " << folder << ": " << std::strerror(errno);
    }
    ~TOpenCounter() { close(fd_); }
    TOpenCounter(const TOpenCounter&) = delete;
    TOpenCounter& operator=(const TOpenCounter&) = delete;

    // Files opened so far (the folder's own openings are not counted).
    int Files()
    {
        alignas(inotify_event) char buf[65536];
        for (;;) {
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0)
                return files_;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->mask & IN_Q_OVERFLOW)
                    files_ += 1 << 20; // more than any folder here holds
                else if (e->len > 0 && !(e->mask & IN_ISDIR))
                    ++files_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_;
    int files_{0};
};

// A cancelled scan tells its readers: they stop after the files in hand
// instead of reading the folder to its end, and once every run has ended
// and been joined nothing is kept of them (the scan stops looking). The
// folder is large enough that a loaded machine, which may hold this thread
// back between the start and the cancel, does not let a scan read half of it
// meanwhile.
TEST_F(BackgroundScanTest, ACancelledScanStopsReadingAndEveryEndedRunIsLetGo)
{
    constexpr int More = 20000;
    for (int i = 0; i < More; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "n%05d.mis", i);
        AddMission(name, "Extra");
    }
    const int listed = Files + More;
    {
        TOpenCounter opened{MissionDir()};
        ui::TBackgroundScan scan;
        scan.Start(MissionDir(), TFileKind::Mission, {}, TSortKey::FileName, 1);
        scan.Cancel();
        scan.Start(MissionDir(), TFileKind::Mission, {}, TSortKey::Title, 4);
        scan.Cancel();
        // Both runs end, are joined and let go; the scan then stops polling.
        QTimer* poll = scan.findChild<QTimer*>();
        ASSERT_NE(poll, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !poll->isActive(); }, 30000))
            << "ended runs are still held: the scan keeps polling for them";
        // A reader takes at most a batch of 64 files once cancelled; the
        // four-thread run had three readers more.
        EXPECT_LT(opened.Files(), listed / 2) << "the cancelled scans read on";
    }
    // Then a new scan starts afresh and reads everything.
    ui::TBackgroundScan scan;
    QSignalSpy finished{&scan, &ui::TBackgroundScan::Finished};
    scan.Start(MissionDir(), TFileKind::Mission, {}, TSortKey::FileName, 4);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(scan.TakeOutcome().Scan.Entries.size(), std::size_t(listed));
}

} // namespace
} // namespace kmfm::test
