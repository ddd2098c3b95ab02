// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The route window over the routes a file can hold, from one flight of 255
// waypoints to 1,000 flights of 200 and 4,000 of 255 (a 18 MB file): for each,
// the longest of a few runs of
//  - reading the file into the window (the reader, the list and the texts),
//  - the first paint after it (the picture is built),
//  - a paint after that (the picture is only copied),
//  - a resize and its paint (built again at the new size),
// next to the paint of an empty window of the same size in the same run.
// Every build and paint should stay under 50 ms on any machine the program
// runs on, whatever the route: the summary marks those that do not. Reading
// is the reader's and grows with the file (a few milliseconds a megabyte).
#include "tools/RouteMissions.h"
#include "ui/URoute.h"

#include <QApplication>
#include <QListView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Runs = 5;
constexpr double Limit = 50.0; // ms

double Longest(const std::function<void()>& before, const std::function<void()>& measured)
{
    double longest = 0;
    for (int i = 0; i < Runs; ++i) {
        before();
        const auto start = Clock::now();
        measured();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app{argc, argv};
    const fs::path dir = fs::temp_directory_path() / ("kmfm-bench-route-" + std::to_string(getpid()));
    fs::create_directories(dir);

    struct TCase {
        int flights;
        int waypoints;
    };
    const TCase cases[] = {{1, 255}, {4, 255}, {16, 255}, {64, 255}, {1000, 200}, {4000, 255}};

    kmfm::ui::TfrmRoute window;
    window.resize(560, 540);
    window.show();
    QApplication::processEvents();
    QWidget empty;
    empty.resize(window.pbRoute->size());
    empty.show();
    QApplication::processEvents();
    const double baseline = Longest([] {}, [&] { empty.repaint(); });

    std::printf("%-22s %10s %10s %10s %10s %10s   (ms, longest of %d; empty window's paint %.2f ms)\n", "route",
                "file MB", "read", "build", "paint", "resize", Runs, baseline);
    bool over = false;
    for (const TCase& c : cases) {
        const std::string path =
            (dir / ("route-" + std::to_string(c.flights) + "x" + std::to_string(c.waypoints) + ".mis")).string();
        kmfm::tools::ManyFlightsMission(c.flights, c.waypoints).Save(path);
        const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
        const double read = Longest([&] { window.ShowMission(""); }, [&] { window.ShowMission(path); });
        const double build = Longest(
            [&] {
                window.ShowMission("");
                window.ShowMission(path);
            },
            [&] { window.pbRoute->repaint(); });
        const double paint = Longest([] {}, [&] { window.pbRoute->repaint(); });
        int step = 0;
        const double resize = Longest([] {},
                                      [&] {
                                          window.resize(560 + (++step % 2) * 40, 540);
                                          QApplication::processEvents();
                                          window.pbRoute->repaint();
                                      });
        const double worst = std::max({build, paint, resize});
        over = over || worst > Limit;
        char name[32];
        std::snprintf(name, sizeof name, "%d x %d", c.flights, c.waypoints);
        std::printf("%-22s %10.2f %10.2f %10.2f %10.2f %10.2f   paint %.1fx the empty one's%s\n", name, mb, read, build,
                    paint, resize, paint / std::max(baseline, 1e-3), worst > Limit ? "   OVER 50 ms" : "");
    }
    fs::remove_all(dir);
    std::printf("%s\n", over ? "some build or paint took more than 50 ms" : "every build and paint under 50 ms");
    return EXIT_SUCCESS;
}
