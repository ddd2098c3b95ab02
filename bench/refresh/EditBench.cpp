// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// A rename and a move to the trash in a large folder, through the window's
// own keys (F2, Delete): the time from the key until the list on screen is
// right (it shows the change, and no read of the folder runs), how many
// reads of the folder that took, and the event loop's longest stall on the
// way, next to the first redraw (one processed event loop pass) after the key.
//
// Usage: kmfm_bench_edit [MISSIONS RUNS]  (500000 5 by default)
// KMFM_BENCH_DIR picks the file system (/dev/shm by default).
#include "bench/scan/BenchMissions.h"
#include "platform/ProgramPath.h"
#include "ui/AppSetup.h"
#include "ui/Forms.h"
#include "ui/UMisList.h"
#include "widgets/ErrorBox.h"
#include "widgets/FileQuestions.h"
#include "widgets/MisListGrid.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct TEditTimes {
    double firstRedrawMs{0}; // the key and one pass of the event loop
    double rightMs{0};       // until the list shows the change with no read running
    double stallMs{0};
    int reads{0};
};

TEditTimes Measure(kmfm::ui::TfrmMisList& w, const std::function<void()>& key, const std::function<bool()>& shown)
{
    TEditTimes t;
    int reads = 0;
    const auto connection = QObject::connect(&w, &kmfm::ui::TfrmMisList::RefreshStarted, [&reads] { ++reads; });
    QElapsedTimer last;
    QTimer tick;
    tick.setInterval(1);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        t.stallMs = std::max(t.stallMs, static_cast<double>(last.nsecsElapsed()) / 1e6);
        last.restart();
    });
    const auto begin = Clock::now();
    tick.start();
    last.start();
    key();
    QApplication::processEvents();
    t.firstRedrawMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    while (!(shown() && !w.Refreshing()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    t.rightMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    QObject::disconnect(connection);
    t.reads = reads;
    return t;
}

std::string RowName(kmfm::ui::TfrmMisList& w, int row)
{
    return std::string{w.MisTable()[static_cast<std::size_t>(row)].FileName};
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 500000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    const char* base = std::getenv("KMFM_BENCH_DIR");
    std::string pattern = std::string{base && *base ? base : "/dev/shm"} + "/kmfm-bench-edit-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error{"mkdtemp in " + pattern};
    const fs::path root = pattern;
    const fs::path missions = root / "missions";
    kmfm::bench::WriteBenchMissions(missions.string(), count);
    const fs::path program = root / "prog";
    fs::create_directories(program / "Media");
    for (const auto& picture : fs::directory_iterator{KMFM_MEDIA_DIR})
        if (picture.path().extension() == ".bmp")
            fs::copy_file(picture.path(), program / "Media" / picture.path().filename());
    std::ofstream{program / "kmfm.ini"} << "[General]\nMissionPath=" << missions.string() << "/\n";
    kmfm::platform::SetProgramPathForTesting((program / "kmfm").string());
    // The trash on the missions' own file system.
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    fs::create_directories(root / "home/.local/share");

    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    TNoErrorBox errors;
    kmfm::ui::TFormSet forms{nullptr, &errors};
    kmfm::ui::TfrmMisList& w = forms.MisList();
    w.Show();
    while (w.Refreshing())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto& grid = *w.findChild<kmfm::ui::TMisListGrid*>(QStringLiteral("sgrdMisList"));
    const auto highlight = [&](int row) {
        QApplication::setActiveWindow(&w);
        grid.setFocus();
        grid.SelectRow(row);
    };

    std::vector<TEditTimes> renames, trashes;
    for (int run = 0; run < runs; ++run) {
        // A file from the middle renamed to the end of the list.
        const int row = w.MisCount / 2;
        const std::string newName = "zz" + std::to_string(run);
        highlight(row);
        QTimer::singleShot(0, [newName] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* edit =
                dialog ? dialog->findChild<QLineEdit*>(QString::fromLatin1(kmfm::ui::NewNameEditName)) : nullptr;
            if (!edit)
                return;
            edit->setText(QString::fromStdString(newName));
            static_cast<QDialog*>(dialog)->accept();
        });
        renames.push_back(Measure(
            w, [&] { QTest::keyClick(&grid, Qt::Key_F2); },
            [&w, newName] { return w.MisCount > 0 && RowName(w, w.MisCount - 1) == newName + ".mis"; }));
        // The file at a third moved to the trash.
        const int at = w.MisCount / 3;
        highlight(at);
        const std::string gone = RowName(w, at);
        const int before = w.MisCount;
        trashes.push_back(Measure(
            w, [&] { QTest::keyClick(&grid, Qt::Key_Delete); },
            [&w, at, gone, before] { return w.MisCount == before - 1 && RowName(w, at) != gone; }));
        // The folder watch's quiet update, which reads the folder again,
        // runs before the next key.
        const auto since = Clock::now();
        while (Clock::now() - since < std::chrono::milliseconds{1500} || w.Refreshing())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    for (const auto& [what, times] : {std::pair{"rename", &renames}, std::pair{"trash", &trashes}}) {
        std::vector<double> first, right, stall, reads;
        for (const TEditTimes& t : *times) {
            first.push_back(t.firstRedrawMs);
            right.push_back(t.rightMs);
            stall.push_back(t.stallMs);
            reads.push_back(t.reads);
        }
        std::printf("%s at %zu, %d runs: key to first redraw median %.1f ms; key to the list right median %.1f ms "
                    "(min %.1f, max %.1f); ratio %.2f; reads of the folder median %.0f (max %.0f); longest stall "
                    "median %.1f ms (max %.1f)\n",
                    what, count, runs, Median(first), Median(right), *std::min_element(right.begin(), right.end()),
                    *std::max_element(right.begin(), right.end()), Median(right) / Median(first), Median(reads),
                    *std::max_element(reads.begin(), reads.end()), Median(stall),
                    *std::max_element(stall.begin(), stall.end()));
    }
    fs::remove_all(root);
    return 0;
}
