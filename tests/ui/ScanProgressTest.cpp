// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The progress of a long scan: nothing for its first half second, then
// "N of M files read" where the not-found label stands, never in a caption,
// and after the scan the window as the refresh leaves it. A held file keeps
// the scan running for exactly as long as the test needs.
#include "tests/support/HeldFiles.h"
#include "tests/ui/MainWindowFixture.h"

#include "widgets/MisListGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <fstream>

namespace kmfm::test {
namespace {

// The not-found label's place in the layout.
const QRect NotFoundPlace{190, 156, 425, 34};

QStringList Captions()
{
    QStringList captions;
    for (const QWidget* window : QApplication::topLevelWidgets())
        captions << window->windowTitle();
    return captions;
}

struct TProgressCase {
    const char* Name;
    int Missions;         // readable missions beside the held file
    const char* Progress; // what the label shows once the others are read
    bool ListAfter;       // the refresh ends with a list (or not found)
};

// The case's name in ctest's list, not its bytes.
void PrintTo(const TProgressCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ScanProgressTest : public MainWindowTest, public testing::WithParamInterface<TProgressCase> {};

TEST_P(ScanProgressTest, ShownInTheNotFoundLabelsPlaceAfterHalfASecondAndGoneAfterTheScan)
{
    const TProgressCase& c = GetParam();
    AddMissions(c.Missions);
    // Last in the listing, and no mission: the scan reads everything else
    // first, and would report it as unreadable.
    std::ofstream{MissionDir() + "zz.mis"} << "not a mission";
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    const QStringList captions = Captions();
    auto& progress = Find<QLabel>("lblScanProgress");
    auto& notFound = Find<QLabel>("lblMFileNotFound");
    auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
    ASSERT_EQ(notFound.isVisible(), !c.ListAfter);
    errors_.clear();

    THeldFile held{"zz.mis"};
    QElapsedTimer clock;
    clock.start();
    w.sgrdMisList_SetInfo();
    // The timer that shows the progress starts with the scan, after the
    // clock: whatever is seen before half a second by the clock is seen
    // before the timer could fire.
    while (clock.elapsed() < 400) {
        QTest::qWait(20);
        const qint64 seen = clock.elapsed();
        const bool shown = progress.isVisible();
        if (seen < 500) {
            ASSERT_FALSE(shown) << "after " << seen << " ms";
        }
    }
    ASSERT_TRUE(w.Refreshing());

    const QRegularExpression expected{QString::fromLatin1(c.Progress)};
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return progress.isVisible() && expected.match(progress.text()).hasMatch(); }, 30000))
        << progress.isVisible() << " " << progress.text().toStdString();
    EXPECT_GE(held.Waiting(), 1);
    EXPECT_EQ(progress.geometry(), NotFoundPlace);
    // On top of whatever stands there (the grid's empty rows, or the
    // not-found label), where the player looks.
    EXPECT_EQ(w.childAt(NotFoundPlace.center()), &progress);
    EXPECT_EQ(Captions(), captions);
    for (const QString& caption : Captions())
        EXPECT_FALSE(caption.contains(QStringLiteral("files read"))) << caption.toStdString();

    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Refreshing(); }, 30000));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(notFound.isVisible(), !c.ListAfter);
    EXPECT_EQ(grid.isVisible(), c.ListAfter);
    EXPECT_EQ(w.MisCount, c.Missions);
    if (!c.ListAfter) {
        EXPECT_EQ(w.childAt(NotFoundPlace.center()), &notFound);
    }
    EXPECT_EQ(Captions(), captions);
    // The held file was read once let go, and reported as before.
    EXPECT_EQ(errors_.size(), 1) << errors_.join("|").toStdString();
}

// A folder large enough for the threads, whose count grows as they read
// (at least one batch before the held file); and one file alone, over the
// not-found label.
INSTANTIATE_TEST_SUITE_P(Folders, ScanProgressTest,
                         testing::Values(TProgressCase{"Many", 199, "^([1-9][0-9]*) of 200 files read$", true},
                                         TProgressCase{"One", 0, "^0 of 1 files read$", false}),
                         [](const testing::TestParamInfo<TProgressCase>& param) { return param.param.Name; });

} // namespace
} // namespace kmfm::test
