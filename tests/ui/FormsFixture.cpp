// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/ui/FormsFixture.h"

#include "tests/support/InputProbe.h"

#include "tools/MissionWriter.h"
#include "ui/UMisList.h"

#include <QTest>

namespace kmfm::test {

void TFormsFixture::SetUp()
{
    TProgramFixture::SetUp();
    missions_ = MakeDir("missions");
    WriteMission("missions/first.mis", "First Light");
    WriteMission("missions/second/other.mis", "Second Wave");
    WriteMission("missions/second/third.mis", "Third Wave");
    MakeDir("missions/second/inner");
    MakeDir("missions/empty");
}

void TFormsFixture::WriteMission(const std::string& relative, const std::string& title) const
{
    tools::TFlight flight;
    flight.WingSize = 2;
    flight.MisType = 1;
    flight.Waypoints = {{0, 0, 333}, {320000, 0, 333}};
    tools::TMissionWriter writer;
    writer.StartTime(400000).Side(1).MisClass(1).Title(title).Briefing("Fly " + title + ".\r\n");
    writer.Flight(flight).Weather(false);
    temp_.Write(relative, writer.Bytes());
}

void TFormsFixture::CreateForms(const std::string& missionPath)
{
    temp_.Write("kmfm.ini", "[General]\nMissionPath=" + missionPath + "\n");
    CreateWindows();
    MisListForm()->Show();
}

void TFormsFixture::Click(QWidget* button)
{
    ASSERT_NE(button, nullptr);
    PlayerClick(button);
    WaitForRefresh();
}

} // namespace kmfm::test
