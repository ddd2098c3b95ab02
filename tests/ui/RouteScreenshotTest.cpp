// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Pictures of the Mission Route window for people to look at: a sample
// mission, a mission of two flights, the same under a dark palette, and the
// picture at a scale factor of 2. Each is checked for what a look at it
// would check first: the background and the route's colours are the
// palette's.
#include "tests/ui/MainWindowFixture.h"

#include "mission/RouteDrawing.h"
#include "ui/URoute.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <filesystem>

namespace kmfm::test {
namespace {

// Pixels of the image within a small distance of colour.
int PixelsNear(const QImage& image, const QColor& colour)
{
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                24)
                ++n;
        }
    return n;
}

QColor Flight(int i, bool dark)
{
    const TRgb c = FlightColour(i, dark);
    return {c.R, c.G, c.B};
}

QPalette DarkPalette()
{
    // As qt6ct's darker scheme gives it.
    QPalette p;
    const QColor window{0x35, 0x35, 0x35}, base{0x2a, 0x2a, 0x2a}, text{0xe6, 0xe6, 0xe6};
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
    }
    return p;
}

class RouteScreenshots : public MainWindowTest {
protected:
    void TearDown() override
    {
        QApplication::setPalette(saved_);
        MainWindowTest::TearDown();
    }

    // Shows the route window on the first mission of the folder.
    ui::TfrmRoute& Open()
    {
        WriteSettings(MissionDir());
        Create().Show();
        emit Window().RouteRequested();
        QApplication::processEvents();
        return *RouteForm();
    }

    static QString Dir()
    {
        const QString dir = QStringLiteral(KMFM_SCREENSHOT_DIR);
        QDir{}.mkpath(dir);
        return dir;
    }

    const QPalette saved_{QApplication::palette()};
};

TEST_F(RouteScreenshots, SampleMission)
{
    std::filesystem::create_directories(MissionDir());
    std::filesystem::copy_file(BinDir() + "/HarbourRaid.mis", MissionDir() + "HarbourRaid.mis");
    ui::TfrmRoute& route = Open();
    ASSERT_TRUE(route.isVisible());
    EXPECT_EQ(route.lblRouteSummary->text().left(21), QStringLiteral("6 waypoints, 5 legs. "));
    const QImage shot = route.grab().toImage();
    EXPECT_TRUE(shot.save(Dir() + "/route-sample.png"));
    const QImage picture = route.pbRoute->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, 2), QApplication::palette().color(QPalette::Base));
    EXPECT_GT(PixelsNear(picture, Flight(0, false)), 200); // five legs of two pixels

    // At a scale factor of 2 the picture is painted at the finer raster.
    QImage fine{route.pbRoute->size() * 2, QImage::Format_ARGB32_Premultiplied};
    fine.setDevicePixelRatio(2);
    fine.fill(Qt::transparent);
    route.pbRoute->render(&fine);
    EXPECT_TRUE(fine.save(Dir() + "/route-sample-scale2.png"));
    EXPECT_GT(PixelsNear(fine, Flight(0, false)), 3 * PixelsNear(picture, Flight(0, false)));
}

TEST_F(RouteScreenshots, TwoFlightsLightAndDark)
{
    std::filesystem::create_directories(MissionDir());
    tools::TFlight strike;
    strike.Waypoints = {
        {0, 0, 0}, {1600000, 960000, 540}, {3200000, 2560000, 560}, {4160000, 1600000, 560}, {2240000, 320000, 540},
        {0, 0, 0}};
    tools::TFlight escort;
    escort.Waypoints = {{320000, -320000, 0}, {1920000, 1280000, 600}, {3520000, 2240000, 600}, {640000, -160000, 0}};
    temp_.Write("missions/twoflights.mis",
                tools::TMissionWriter{}.Title("Strike with Escort").Flight(strike).Flight(escort).Bytes());
    ui::TfrmRoute& route = Open();
    ASSERT_TRUE(route.isVisible());
    EXPECT_TRUE(route.grab().toImage().save(Dir() + "/route-two-flights.png"));
    const QImage light = route.pbRoute->grab().toImage();
    EXPECT_GT(PixelsNear(light, Flight(0, false)), 100);
    EXPECT_GT(PixelsNear(light, Flight(1, false)), 100);

    QApplication::setPalette(DarkPalette());
    QApplication::processEvents();
    const QImage window = route.grab().toImage();
    EXPECT_TRUE(window.save(Dir() + "/route-two-flights-dark.png"));
    const QImage dark = route.pbRoute->grab().toImage();
    EXPECT_EQ(dark.pixelColor(2, 2), QColor(0x2a, 0x2a, 0x2a));
    // The routes in the colours meant for a dark background, texts light.
    EXPECT_GT(PixelsNear(dark, Flight(0, true)), 100);
    EXPECT_GT(PixelsNear(dark, Flight(1, true)), 100);
    EXPECT_LT(PixelsNear(dark, Flight(0, false)), 20);
    EXPECT_GT(PixelsNear(dark, QColor(0xe6, 0xe6, 0xe6)), 5); // the legend and the scale bar's texts
    EXPECT_EQ(route.lblRouteSummary->palette().color(QPalette::WindowText), QColor(0xe6, 0xe6, 0xe6));
}

} // namespace
} // namespace kmfm::test
