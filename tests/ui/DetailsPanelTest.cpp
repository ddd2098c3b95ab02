// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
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

TEST_F(DetailsPanelTest, ValuesTooLongForThePanelAreElidedInsideItAndKeptWhole)
{
    const std::string longName = "Operation_Northern_Lights_over_the_Kerch_Strait_second_attempt.mis";
    const std::string longTitle =
        "Operation Northern Lights: the second attempt on the bridges over the Kerch Strait at dawn";
    const std::string oneWord(70, 'W');
    const auto add = [&](const std::string& name, const std::string& title) {
        tools::TMissionWriter writer;
        tools::TFlight flight;
        flight.Waypoints = {{0, 0, 333}, {320000, 0, 333}};
        writer.MisClass(3).Title(title).Flight(flight);
        writer.Save(MissionDir() + name);
    };
    add(longName, longTitle);
    add("b.mis", oneWord);
    add("c.mis", "Recon");
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    WaitForRefresh();
    ASSERT_EQ(w.MisCount, 3);

    // The panel's frame: 472 + 305 wide.
    const int panelRight = 472 + 305 - 1;
    const QString ellipsis{QChar{0x2026}};
    const auto row = [&](const std::string& name) {
        for (int i = 0; i < w.MisCount; ++i)
            if (w.MisTable()[static_cast<std::size_t>(i)].FileName == name)
                return i;
        return -1;
    };
    const struct {
        std::string file;
        const char* label;
        QString whole;
        bool cut;
    } cases[] = {
        {longName, "lblFileName", QString::fromStdString(longName), true},
        {longName, "lblMisName", QString::fromStdString(longTitle), true},
        {"b.mis", "lblMisName", QString::fromStdString(oneWord), true},
        {longName, "lblMisClass", QStringLiteral("Squadron Leader Mission"), false},
        {"c.mis", "lblFileName", QStringLiteral("c.mis"), false},
        {"c.mis", "lblMisName", QStringLiteral("Recon"), false},
    };
    for (const auto& c : cases) {
        w.SetLabels(row(c.file));
        QApplication::processEvents();
        auto& label = Find<QLabel>(c.label);
        const std::string what = std::string{c.label} + " of " + c.file;
        EXPECT_LT(label.geometry().right(), panelRight) << what;
        EXPECT_EQ(label.accessibleName(), c.whole) << what;
        if (!c.cut) {
            EXPECT_EQ(label.text(), c.whole) << what;
            EXPECT_EQ(label.toolTip(), QString{}) << what;
            continue;
        }
        EXPECT_TRUE(label.text().endsWith(ellipsis)) << what << ": " << label.text().toStdString();
        EXPECT_EQ(label.toolTip(), c.whole) << what;
        // Every line shown fits the label; the title's two lines fill it.
        const QStringList lines = label.text().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            EXPECT_LE(label.fontMetrics().horizontalAdvance(line), label.contentsRect().width()) << what;
        EXPECT_LE(lines.size() * label.fontMetrics().lineSpacing(), label.height()) << what;
    }

    // Nothing is painted past the panel's frame, up to the window's edge.
    w.SetLabels(row(longName));
    const QImage shot = w.grab(QRect{panelRight + 1, 316, 800 - panelRight - 1, 205}).toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(shot.pixelColor(x, y), QColor(192, 192, 192)) << "at " << panelRight + 1 + x << ", " << 316 + y;
}

} // namespace
} // namespace kmfm::test
