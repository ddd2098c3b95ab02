#include "tests/ui/MainWindowFixture.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Filter.h"
#include "platform/ProgramPath.h"
#include "widgets/ErrorBox.h"
#include "widgets/MisListGrid.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>

namespace kmfm::test {

namespace fs = std::filesystem;

namespace {
// The built pictures when ctest tells us where they are, else the source tree's.
fs::path MediaSource()
{
    for (const char* var : {"KMFM_BIN_DIR", "KMFM_SOURCE_DIR"}) {
        const char* root = std::getenv(var);
        if (root && fs::exists(fs::path{root} / "Media" / "Day.bmp"))
            return fs::path{root} / "Media";
    }
    return fs::path{KMFM_MEDIA_SOURCE_DIR};
}
} // namespace

void MainWindowTest::SetUp()
{
    Filter = {};
    FileType = FileTypeMission;
    MisCount = 0;
    MisTable.assign(InitialMisTableSize, TMisInfo{});
    fs::create_directories(fs::path{ProgramDir()} / "Media");
    fs::create_directories(MissionDir());
    for (const auto& picture : fs::directory_iterator{MediaSource()})
        if (picture.path().extension() == ".bmp")
            fs::copy_file(picture.path(), fs::path{ProgramDir()} / "Media" / picture.path().filename());
    platform::SetProgramPathForTesting(ProgramDir() + "kmfm");
    ui::SetErrorBoxHookForTesting([this](const QString& text) { errors_ << text; });
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener_, "Open");
}

void MainWindowTest::TearDown()
{
    forms_.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ui::SetErrorBoxHookForTesting({});
    platform::SetProgramPathForTesting({});
    QApplication::processEvents();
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
        AddMission(std::string{"m"} + name + ".mis", std::string{"Mission "} + name,
                   std::string{"Briefing "} + name);
    }
}

ui::TfrmMisList& MainWindowTest::Create()
{
    forms_ = std::make_unique<ui::TFormSet>();
    return *ui::frmMisList;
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
