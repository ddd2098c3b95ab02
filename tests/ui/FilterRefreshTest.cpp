// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The filter dialogs together with the main window: what the list shows after
// each OK, and what it keeps when a dialog is closed with its close box.
#include "tests/support/InputProbe.h"
#include "tests/ui/FilterFixture.h"
#include "tools/MissionWriter.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

namespace kmfm::test {
namespace {

struct TMissionFile {
    const char* file;
    uint8_t side{1};
    int wingSize{1};
    uint8_t misType{1};
    uint8_t misClass{1};
};

class FilterRefresh : public FilterDialogTest {
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(temp_.Path() / "Media" / "Misico.bmp")) << "pictures not built";
        ASSERT_EQ(startupErrors, QStringList{});
        std::filesystem::create_directories(missions());
        MisListForm()->MissionPath = missions().string() + "/";
    }

    std::filesystem::path missions() const { return temp_.Path() / "missions"; }

    void Write(const TMissionFile& file) const
    {
        tools::TMissionWriter writer;
        writer.StartTime(16 * 3600 * 10).Side(file.side).MisClass(file.misClass).Title(file.file).Briefing("Go.");
        tools::TFlight flight;
        flight.WingSize = file.wingSize;
        flight.MisType = file.misType;
        flight.Waypoints = {{0, 0, 333}, {320000, 0, 333}};
        writer.Flight(flight).Weather(false);
        writer.Save((missions() / file.file).string());
    }

    // A file whose header stops short: reading it fails.
    void WriteUnreadable(const char* file) const
    {
        tools::TMissionWriter writer;
        writer.Title("cut").CutAt(20);
        writer.Save((missions() / file).string());
    }

    // The file names of the entries the last refresh listed, sorted.
    static QStringList Listed()
    {
        QStringList names;
        for (int i = 0; i < MisListForm()->MisCount; ++i)
            names << QString::fromStdString(
                std::string{MisListForm()->MisTable()[static_cast<std::size_t>(i)].FileName});
        names.sort();
        return names;
    }

    static bool NotFoundShown()
    {
        QWidget* notFound = Find<QWidget>(MisListForm(), "lblMFileNotFound");
        QWidget* grid = Find<QWidget>(MisListForm(), "sgrdMisList");
        EXPECT_NE(notFound->isHidden(), grid->isHidden()) << "exactly one of the two is shown";
        return !notFound->isHidden();
    }

    // As the player does it: the main window's filter button.
    void OpenFilterSetting()
    {
        MisListForm()->Show();
        Click(MisListForm(), "bbtnMisFileFilter");
        ASSERT_TRUE(FilterSelectionForm()->isVisible());
        ASSERT_FALSE(TakesInput(MisListForm()));
    }

    static QWidget* FilterSetting() { return FilterSelectionForm(); }
};

TEST_F(FilterRefresh, WingSizeOnWithNoSizeTickedEmptiesTheList)
{
    Write({"a.mis", 1, 1});
    Write({"b.mis", 2, 4});
    MisListForm()->sgrdMisList_SetInfo();
    WaitForRefresh();
    ASSERT_EQ(Listed(), (QStringList{"a.mis", "b.mis"}));
    ASSERT_FALSE(NotFoundShown());

    OpenFilterSetting();
    Click(FilterSetting(), "cbWS");
    Click(FilterSetting(), "btnOK");

    EXPECT_TRUE(Filter.FilterWS);
    EXPECT_EQ(MisListForm()->MisCount, 0);
    EXPECT_TRUE(NotFoundShown());
    EXPECT_FALSE(Find(MisListForm(), "bbtnStartMission")->isEnabled());
    EXPECT_FALSE(FilterSetting()->isVisible());
    EXPECT_TRUE(TakesInput(MisListForm()));
    EXPECT_TRUE(MisListForm()->isVisible());
    EXPECT_EQ(errors_, QStringList{});
}

TEST_F(FilterRefresh, SwitchingACategoryOffKeepsItsTicksForWhenItComesBack)
{
    Write({"solo.mis", 1, 1});
    Write({"pair.mis", 1, 2});
    Write({"four.mis", 1, 4});

    OpenFilterSetting();
    Click(FilterSetting(), "cbWS");
    Click(FilterSetting(), "btnFWS");
    Click(WSForm(), "cbWS2");
    Click(WSForm(), "btnOK");
    Click(FilterSetting(), "btnOK");
    EXPECT_EQ(Listed(), QStringList{"pair.mis"});

    OpenFilterSetting();
    Click(FilterSetting(), "cbWS");
    EXPECT_FALSE(Find(FilterSetting(), "btnFWS")->isEnabled());
    Click(FilterSetting(), "btnOK");
    EXPECT_EQ(Listed(), (QStringList{"four.mis", "pair.mis", "solo.mis"}));
    EXPECT_TRUE(Filter.cbWS2);

    OpenFilterSetting();
    Click(FilterSetting(), "cbWS");
    Click(FilterSetting(), "btnOK");
    EXPECT_EQ(Listed(), QStringList{"pair.mis"});
    EXPECT_TRUE(Ticked(WSForm(), "cbWS2"));
    EXPECT_EQ(errors_, QStringList{});
}

TEST_F(FilterRefresh, CategoryChangesShowOnlyAtTheNextRefresh)
{
    Write({"russia.mis", 1});
    Write({"ukraine.mis", 2});

    OpenFilterSetting();
    Click(FilterSetting(), "cbSD");
    Click(FilterSetting(), "btnFSD");
    Click(SDForm(), "cbSDRussia");
    Click(SDForm(), "btnOK");
    Click(FilterSetting(), "btnOK");
    ASSERT_EQ(Listed(), QStringList{"russia.mis"});

    // Ukraine ticked and stored, but Filter Setting closed with its close box.
    OpenFilterSetting();
    Click(FilterSetting(), "btnFSD");
    Click(SDForm(), "cbSDUkraine");
    Click(SDForm(), "btnOK");
    EXPECT_TRUE(Filter.cbSDUkraine);
    FilterSetting()->close();
    EXPECT_TRUE(TakesInput(MisListForm()));
    EXPECT_EQ(Listed(), QStringList{"russia.mis"});

    // Any later refresh (a change of directory, say) shows it.
    MisListForm()->sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_EQ(Listed(), (QStringList{"russia.mis", "ukraine.mis"}));
}

TEST_F(FilterRefresh, TurkeyAndUsaReachTheirOwnSideCodes)
{
    Write({"unknown.mis", 0});
    Write({"usa.mis", 3});
    Write({"turkey.mis", 4});

    struct TRow {
        const char* box;
        const char* listed;
    };
    const TRow rows[] = {{"cbSDTurkey", "turkey.mis"}, {"cbSDUSA", "usa.mis"}, {"cbSDUnknown", "unknown.mis"}};
    OpenFilterSetting();
    Click(FilterSetting(), "cbSD");
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.box);
        if (!FilterSetting()->isVisible())
            OpenFilterSetting();
        Click(FilterSetting(), "btnFSD");
        Click(SDForm(), row.box);
        Click(SDForm(), "btnOK");
        Click(FilterSetting(), "btnOK");
        EXPECT_EQ(Listed(), QStringList{row.listed});
        // Untick it again for the next row.
        OpenFilterSetting();
        Click(FilterSetting(), "btnFSD");
        Click(SDForm(), row.box);
        Click(SDForm(), "btnOK");
    }
}

TEST_F(FilterRefresh, OpenersTakeNoInputWhileTheirDialogIsOpen)
{
    Write({"a.mis"});
    MisListForm()->sgrdMisList_SetInfo();
    WaitForRefresh();
    OpenFilterSetting();

    // The main window ignores clicks while Filter Setting is open.
    Click(MisListForm(), "btnAbout");
    EXPECT_FALSE(AboutForm()->isVisible());

    Click(FilterSetting(), "cbMT");
    Click(FilterSetting(), "btnFMT");
    ASSERT_TRUE(MTForm()->isVisible());
    EXPECT_FALSE(TakesInput(FilterSetting()));
    EXPECT_FALSE(TakesInput(MisListForm()));

    Click(FilterSetting(), "cbTD");
    Click(FilterSetting(), "btnOK");
    PlayerKey(Find(FilterSetting(), "btnOK"), Qt::Key_Return);
    WaitForRefresh();
    Click(MisListForm(), "bbtnCngMisDir");
    EXPECT_FALSE(Ticked(FilterSetting(), "cbTD"));
    EXPECT_TRUE(FilterSetting()->isVisible());
    EXPECT_FALSE(DirBoxForm()->isVisible());
    EXPECT_FALSE(Filter.FilterMT);

    // Closing the category dialog gives input back to Filter Setting only.
    MTForm()->close();
    EXPECT_TRUE(TakesInput(FilterSetting()));
    EXPECT_FALSE(TakesInput(MisListForm()));
    FilterSetting()->close();
    EXPECT_TRUE(TakesInput(MisListForm()));
    EXPECT_FALSE(Filter.FilterMT);
    EXPECT_EQ(errors_, QStringList{});
}

TEST_F(FilterRefresh, VideoFilesRelabelTheButtonsEvenWhenNoneIsFound)
{
    Write({"a.mis"});
    MisListForm()->sgrdMisList_SetInfo();
    WaitForRefresh();
    auto* start = Find(MisListForm(), "bbtnStartMission");
    auto* filter = Find(MisListForm(), "bbtnMisFileFilter");

    OpenFilterSetting();
    Click(FilterSetting(), "rbtnVideoFiles");
    Click(FilterSetting(), "btnOK");
    EXPECT_EQ(FileType, FileTypeVideo);
    EXPECT_TRUE(NotFoundShown());
    EXPECT_EQ(start->text(), "Play Video");
    EXPECT_EQ(filter->text(), "Video File Filter...");

    OpenFilterSetting();
    Click(FilterSetting(), "rbtnMissionFiles");
    Click(FilterSetting(), "btnOK");
    EXPECT_EQ(FileType, FileTypeMission);
    EXPECT_EQ(Listed(), QStringList{"a.mis"});
    EXPECT_EQ(start->text(), "Start Mission");
    EXPECT_EQ(filter->text(), "Mission File Filter...");
    EXPECT_EQ(errors_, QStringList{});
}

TEST_F(FilterRefresh, UnreadableFilesAreReportedOnceAndTheRestListed)
{
    Write({"good1.mis", 1});
    WriteUnreadable("broken1.mis");
    Write({"good2.mis", 2});
    WriteUnreadable("broken2.mis");

    OpenFilterSetting();
    Click(FilterSetting(), "cbSD");
    Click(FilterSetting(), "btnOK");
    // The side switch is on with no side ticked: nothing passes, yet both
    // unreadable files are still reported, in one box.
    EXPECT_EQ(MisListForm()->MisCount, 0);
    EXPECT_EQ(errors_.size(), 1) << errors_.join("|").toStdString();
    EXPECT_FALSE(FilterSetting()->isVisible());
    EXPECT_TRUE(TakesInput(MisListForm()));

    errors_.clear();
    OpenFilterSetting();
    Click(FilterSetting(), "cbSD");
    Click(FilterSetting(), "btnOK");
    EXPECT_EQ(Listed(), (QStringList{"good1.mis", "good2.mis"}));
    ASSERT_EQ(errors_.size(), 1) << errors_.join("|").toStdString();
    EXPECT_TRUE(errors_.front().contains("broken1.mis")) << errors_.front().toStdString();
    EXPECT_TRUE(errors_.front().contains("broken2.mis")) << errors_.front().toStdString();
    EXPECT_FALSE(FilterSetting()->isVisible());
    EXPECT_TRUE(TakesInput(MisListForm()));
}

TEST_F(FilterRefresh, ARefreshThatFailsLeavesTheDialogOpenWithTheSwitchesStored)
{
    Write({"a.mis"});
    MisListForm()->sgrdMisList_SetInfo();
    WaitForRefresh();
    std::filesystem::remove(temp_.Path() / "Media" / "Trkico.bmp");

    OpenFilterSetting();
    Click(FilterSetting(), "cbTD");
    Click(FilterSetting(), "rbtnVideoFiles");
    Click(FilterSetting(), "btnOK");

    EXPECT_EQ(errors_.size(), 1);
    EXPECT_TRUE(Filter.FilterTD);
    EXPECT_EQ(FileType, FileTypeVideo);
    EXPECT_TRUE(FilterSetting()->isVisible());
    EXPECT_FALSE(TakesInput(MisListForm()));
    // The buttons keep the previous file kind.
    EXPECT_EQ(Find(MisListForm(), "bbtnStartMission")->text(), "Start Mission");

    FilterSetting()->close();
    EXPECT_TRUE(TakesInput(MisListForm()));
}

} // namespace
} // namespace kmfm::test
