// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The window's event loop while missions are added to a large folder: the
// longest stall (a 1 ms timer's longest gap) from the start of an addition
// until the list shows the added files and the report is made, next to the
// timer's own longest gap while the window is idle, in the same run.
//
// Usage: kmfm_bench_add_end [LISTED ADDED RUNS]  (100000 10000 5 by default)
// KMFM_BENCH_DIR picks the file system (/dev/shm by default, where the
// flushes of the addition cost nothing and the stall is the window's own).
#include "bench/scan/BenchMissions.h"
#include "platform/ProgramPath.h"
#include "ui/AppSetup.h"
#include "ui/Forms.h"
#include "ui/MissionAdder.h"
#include "ui/UMisList.h"
#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

class TNoErrorBox final : public kmfm::ui::TErrorSink {
public:
    void Show(const QString& title, const QString& text) override
    {
        std::fprintf(stderr, "error: %s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
    }
};

// No box: the report is counted, the clash answered "Keep Both".
class TQuietPrompts final : public kmfm::ui::TAddPrompts {
public:
    kmfm::TClashReply Clash(QWidget*, const QString&) override { return {kmfm::TClashAnswer::KeepBoth, true}; }
    void Report(QWidget*, const QString&, const QString&, bool) override { ++reports; }
    int reports{0};
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The longest gap between ticks of a 1 ms timer from start() until running()
// is false, and the tick after (the step that ended it is a stall too).
double LongestStallMs(const std::function<void()>& start, const std::function<bool()>& running)
{
    double longest = 0;
    QElapsedTimer last;
    QTimer tick;
    tick.setInterval(1);
    tick.setTimerType(Qt::PreciseTimer);
    long ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, static_cast<double>(last.nsecsElapsed()) / 1e6);
        last.restart();
        ++ticks;
    });
    tick.start();
    last.start();
    start();
    while (running())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (const long seen = ticks; ticks == seen;)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return longest;
}

void WaitWhile(const std::function<bool()>& busy)
{
    while (busy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::size_t listed = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const std::size_t added = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

    const char* base = std::getenv("KMFM_BENCH_DIR");
    std::string pattern = std::string{base && *base ? base : "/dev/shm"} + "/kmfm-bench-add-end-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error{"mkdtemp in " + pattern};
    const fs::path root = pattern;
    const fs::path missions = root / "missions";
    const fs::path pack = root / "pack";
    kmfm::bench::WriteBenchMissions(missions.string(), listed);
    fs::create_directories(pack);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < added; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "n%06zu.mis", i);
        const std::string bytes = kmfm::bench::BenchMission(listed + i);
        std::ofstream{pack / name, std::ios::binary}.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        paths.push_back((pack / name).string());
    }
    const fs::path program = root / "prog";
    fs::create_directories(program / "Media");
    for (const auto& picture : fs::directory_iterator{KMFM_MEDIA_DIR})
        if (picture.path().extension() == ".bmp")
            fs::copy_file(picture.path(), program / "Media" / picture.path().filename());
    std::ofstream{program / "kmfm.ini"} << "[General]\nMissionPath=" << missions.string() << "/\n";
    kmfm::platform::SetProgramPathForTesting((program / "kmfm").string());

    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    TNoErrorBox errors;
    TQuietPrompts prompts;
    kmfm::ui::TFormSet forms{nullptr, &errors, &prompts};
    kmfm::ui::TfrmMisList& w = forms.MisList();
    w.Show();
    WaitWhile([&w] { return w.Refreshing(); });

    std::vector<double> idle, adding;
    for (int run = 0; run < runs; ++run) {
        const auto since = Clock::now();
        idle.push_back(
            LongestStallMs([] {}, [since] { return Clock::now() - since < std::chrono::milliseconds{500}; }));
        adding.push_back(
            LongestStallMs([&w, &paths] { w.AddMissionFiles(paths); }, [&w] { return w.Adding() || w.Refreshing(); }));
        if (w.MisCount != static_cast<int>(listed + added))
            std::fprintf(stderr, "the list shows %d, not %zu\n", w.MisCount, listed + added);
        // The folder as it was, and the list with it.
        for (std::size_t i = 0; i < added; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "n%06zu.mis", i);
            fs::remove(missions / name);
        }
        w.sgrdMisList_SetInfo();
        WaitWhile([&w] { return w.Refreshing(); });
    }
    std::printf("adding %zu missions to a folder of %zu, %d runs: longest stall of the window median %.1f ms "
                "(min %.1f, max %.1f); idle timer median %.1f ms (max %.1f)\n",
                added, listed, runs, Median(adding), *std::min_element(adding.begin(), adding.end()),
                *std::max_element(adding.begin(), adding.end()), Median(idle),
                *std::max_element(idle.begin(), idle.end()));
    fs::remove_all(root);
    return 0;
}
