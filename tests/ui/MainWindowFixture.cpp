// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/ui/MainWindowFixture.h"

#include "app/ShellLauncher.h"
#include "widgets/MisListGrid.h"

#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>

namespace kmfm::test {

namespace fs = std::filesystem;

void MainWindowTest::SetUp()
{
    TProgramFixture::SetUp();
    fs::create_directories(MissionDir());
    shellOpener_ = &opener_;
}

void MainWindowTest::TearDown()
{
    forms_.reset();
    TProgramFixture::TearDown();
}

void MainWindowTest::WriteSettings(const std::string& missionPath) const
{
    std::ofstream{SettingsFile()} << "[General]\nMissionPath=" << missionPath << "\n";
}

void MainWindowTest::AddMission(const std::string& name, const std::string& title, const std::string& briefing,
                                const std::string& dir) const
{
    tools::TMissionWriter w;
    tools::TFlight flight;
    flight.WingSize = 2;
    flight.MisType = 3;
    flight.Waypoints = {{0, 0, 333}, {320000, 0, 333}};
    w.StartTime(400000).Side(1).MisClass(2).Title(title).Briefing(briefing).Flight(flight).Weather(false);
    w.Save((dir.empty() ? MissionDir() : dir) + name);
}

void MainWindowTest::AddMissions(int n) const
{
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d", i);
        AddMission(std::string{"m"} + name + ".mis", std::string{"Mission "} + name, std::string{"Briefing "} + name);
    }
}

ui::TfrmMisList& MainWindowTest::Create()
{
    CreateWindows();
    return *MisListForm();
}

QString MainWindowTest::Briefing()
{
    return Find<QPlainTextEdit>("memBriefing").toPlainText();
}

QStringList MainWindowTest::GridTitles()
{
    auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
    QStringList titles;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        titles << grid.model()->index(row, 1).data().toString();
    return titles;
}

} // namespace kmfm::test
