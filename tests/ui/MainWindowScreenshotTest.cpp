// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Renders the main window in its two display states to PNG files in the
// build folder, for people to look at (the README shows the list state).
#include "tests/ui/MainWindowFixture.h"

#include <QApplication>
#include <QDir>

namespace kmfm::test {
namespace {

TEST_F(MainWindowTest, ScreenshotsOfBothStates)
{
    const struct {
        const char* name;
        int32_t start;
        bool cloudy;
        uint8_t side, cls, type;
        int wing;
    } missions[] = {
        {"Dawn Patrol over the Pass", 300000, false, 1, 2, 6, 2},
        {"Harbour Strike", 600000, true, 3, 3, 10, 4},
        {"Convoy Escort", 800000, false, 2, 1, 1, 2},
        {"Night Intercept", 50000, false, 4, 4, 3, 1},
        {"Storm Front CAP", 60000, true, 0, 0, 2, 3},
        {"Last Light Runway Attack", 1200000, false, 1, 3, 11, 4},
        {"Dusk Sweep", 1160000, true, 3, 2, 6, 2},
        {"Recon of the Delta", 500000, true, 2, 1, 12, 1},
    };
    int n = 0;
    for (const auto& m : missions) {
        tools::TMissionWriter w;
        tools::TFlight flight;
        flight.WingSize = m.wing;
        flight.MisType = m.type;
        flight.Waypoints = {{0, 0, 333}, {1500000 + 700000 * n, 900000, 333}, {0, 0, 333}};
        w.StartTime(m.start)
            .Side(m.side)
            .MisClass(m.cls)
            .Title(m.name)
            .Briefing(std::string{"Situation: "} + m.name +
                      ".\r\n\r\nTake off, join up with your wingmen and follow the waypoints. "
                      "Expect light resistance near the target; return to base when done.\r\n")
            .Flight(flight)
            .Weather(m.cloudy);
        w.Save(MissionDir() + "mission" + std::to_string(++n) + ".mis");
    }
    WriteSettings(MissionDir());
    ui::TfrmMisList& window = Create();
    window.Show();
    QApplication::processEvents();
    ASSERT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();

    const QString dir = QStringLiteral(KMFM_SCREENSHOT_DIR);
    QDir{}.mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + "/main-list.png"));

    window.MissionPath = ProgramDir() + "empty/";
    window.sgrdMisList_SetInfo();
    WaitForRefresh();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(dir + "/main-not-found.png"));
}

} // namespace
} // namespace kmfm::test
