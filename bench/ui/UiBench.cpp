// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// What the player waits for in the main window, next to a baseline measured
// in the same run:
//  - a refresh over 10,000 missions (scan, grid fill, details, briefing and
//    the repaint) against the scan of the same folder alone;
//  - start-up to the first paint: a whole process that creates the
//    application and the program's windows (creation sequence over a folder
//    of 20 missions) and stops at the main window's first paint, against a
//    process that shows an empty Qt window of the same size. The same
//    comparison is also made inside this process, where Qt is already up and
//    only the windows themselves are compared.
//  - first paint of the program on the sample missions against the floor:
//    a window of plain widgets with the same texts, fonts and pictures as the
//    program's first frame (taken from that frame) and no logic, both as
//    processes, in turns, so both meet the same load.
// With KMFM_BENCH_OTHER naming another build of this benchmark (the same
// code, built with other flags: hardened against plain, say), each start-up
// of the program is paired with one of that build, in turns, so both meet the
// same load; the summary gives this build's time over the other's.
// The summary prints the ratios of the means and of the medians.
#include "bench/scan/BenchMissions.h"
#include "bench/ui/PaintFloor.h"
#include "catalogue/Catalogue.h"
#include "mission/TMission.h"
#include "platform/ProgramPath.h"
#include "ui/AppSetup.h"
#include "ui/Forms.h"
#include "ui/UMisList.h"
#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t BigFolder = 10000;
constexpr std::size_t StartupFolder = 20;

struct TFolders {
    std::string root;
    std::string big;     // 10,000 missions
    std::string program; // the program's folder: Media/ and 20 missions
};

TFolders& Folders()
{
    static TFolders folders;
    return folders;
}

// Where the windows show their errors instead of a modal box, which would
// stop the timing: counted and printed (any fails the run), or in a child
// process, which is timed to its first paint, dropped.
class TBenchErrors final : public kmfm::ui::TErrorSink {
public:
    explicit TBenchErrors(bool print) : print_{print} {}
    void Show(const QString& text, const QString&) override
    {
        ++shown;
        if (print_)
            std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    }
    int shown{0};

private:
    bool print_;
};

TBenchErrors& Errors()
{
    static TBenchErrors errors{true};
    return errors;
}

// Every measured time by name, for the summary's means and medians: on a busy
// machine a few slow runs move a mean, the median much less.
std::map<std::string, std::vector<double>>& Samples()
{
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

void Record(benchmark::State& state, const std::string& name, double seconds)
{
    state.SetIterationTime(seconds);
    Samples()[name].push_back(seconds);
}

double Mean(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Counts paints of one widget, so a run can wait for its first.
class TPaintWatch : public QObject {
public:
    bool painted{false};
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void WaitForPaint(QWidget& window)
{
    TPaintWatch watch;
    window.installEventFilter(&watch);
    window.show();
    while (!watch.painted)
        QApplication::processEvents();
    window.removeEventFilter(&watch);
}

void BM_ScanAlone(benchmark::State& state)
{
    kmfm::TMission mission;
    int count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        count = kmfm::ScanMisFiles(Folders().big + "/", mission).Count;
        Record(state, "scan", Seconds(start));
    }
    state.counters["entries"] = count;
}

void BM_Refresh(benchmark::State& state)
{
    kmfm::ui::TfrmMisList window{nullptr, nullptr, &Errors()};
    window.MissionPath = Folders().big + "/";
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.sgrdMisList_SetInfo();
        while (window.Refreshing())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.repaint();
        QApplication::processEvents();
        Record(state, "refresh", Seconds(start));
    }
    state.counters["entries"] = window.MisCount;
}

void BM_EmptyWindowFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QWidget window;
        window.resize(kmfm::ui::MainWindowWidth, kmfm::ui::MainWindowHeight);
        WaitForPaint(window);
        Record(state, "empty window", Seconds(start));
    }
}

void BM_MainWindowFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kmfm::ui::TfrmMisList window{nullptr, nullptr, &Errors()};
        WaitForPaint(window);
        Record(state, "main window", Seconds(start));
    }
}

// One start-up as its own process: this program run with "--child <kind>".
std::string& SelfPath()
{
    static std::string path;
    return path;
}

// Another build of this benchmark, or empty.
std::string& OtherPath()
{
    static std::string path;
    return path;
}

double RunChild(const char* kind, const std::string& program = SelfPath())
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), "--child", kind, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "child %s failed\n", kind);
    return Seconds(start);
}

void BM_EmptyWindowProcess(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "empty window process", RunChild("empty"));
}

// For context: the same empty window with one line of text, which pays for
// the font database as every window with text does.
void BM_TextWindowProcess(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "text window process", RunChild("text"));
}

void BM_ProgramProcess(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "program process", RunChild("program"));
}

void BM_ProgramProcessPaired(benchmark::State& state)
{
    bool otherFirst = true;
    for (auto _ : state) {
        double self = 0;
        double other = 0;
        if (otherFirst) {
            other = RunChild("program", OtherPath());
            self = RunChild("program");
        } else {
            self = RunChild("program");
            other = RunChild("program", OtherPath());
        }
        otherFirst = !otherFirst;
        Samples()["other build's program process"].push_back(other);
        Record(state, "paired program process", self);
    }
}

// The program's folder holding the samples, and the look of its first frame.
struct TSampleFolder {
    std::string program;
    std::string look;
};

TSampleFolder& SampleFolder()
{
    static TSampleFolder folder;
    return folder;
}

double RunSampleChild(const char* kind)
{
    setenv("KMFM_BENCH_PROGRAM", (SampleFolder().program + "/kmfm").c_str(), 1);
    setenv("KMFM_BENCH_LOOK", SampleFolder().look.c_str(), 1);
    const double seconds = RunChild(kind);
    setenv("KMFM_BENCH_PROGRAM", (Folders().program + "/kmfm").c_str(), 1);
    return seconds;
}

void BM_SamplesFloorPaired(benchmark::State& state)
{
    // The floor copies the program's first frame, so that frame is taken
    // first, by a run that is not timed.
    RunSampleChild("samples-look");
    bool floorFirst = true;
    for (auto _ : state) {
        double program = 0;
        double floor = 0;
        if (floorFirst) {
            floor = RunSampleChild("floor");
            program = RunSampleChild("samples");
        } else {
            program = RunSampleChild("samples");
            floor = RunSampleChild("floor");
        }
        floorFirst = !floorFirst;
        Samples()["floor process"].push_back(floor);
        Samples()["pair ratio"].push_back(program / floor);
        Record(state, "samples program process", program);
    }
}

// Baselines first, then what is compared with them.
BENCHMARK(BM_ScanAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Refresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EmptyWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_MainWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_EmptyWindowProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TextWindowProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProgramProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SamplesFloorPaired)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// With KMFM_BENCH_GRAB naming a folder, the frame taken and the floor's are
// saved there as pictures, to see that they look the same.
void Grab(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("KMFM_BENCH_GRAB"); folder && *folder)
        window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// The child's work: what the program entry does up to the first paint.
int Child(int argc, char* argv[], const std::string& kind)
{
    QApplication app{argc, argv};
    if (kind == "empty" || kind == "text") {
        QWidget window;
        window.resize(kmfm::ui::MainWindowWidth, kmfm::ui::MainWindowHeight);
        if (kind == "text")
            new QLabel{QString::fromLatin1(kmfm::ui::MainWindowCaption), &window};
        WaitForPaint(window);
        return 0;
    }
    if (kind == "floor") {
        const std::unique_ptr<QWidget> window =
            kmfm::bench::BuildFloor(QString::fromLocal8Bit(std::getenv("KMFM_BENCH_LOOK")));
        WaitForPaint(*window);
        Grab(*window, "floor");
        return 0;
    }
    kmfm::ui::SetUpApplication(app);
    if (const char* program = std::getenv("KMFM_BENCH_PROGRAM"))
        kmfm::platform::SetProgramPathForTesting(program);
    TBenchErrors errors{false};
    kmfm::ui::TFormSet forms{nullptr, &errors};
    WaitForPaint(forms.MisList());
    if (kind == "samples-look") {
        kmfm::bench::SaveLook(forms.MisList(), QString::fromLocal8Bit(std::getenv("KMFM_BENCH_LOOK")));
        Grab(forms.MisList(), "program");
    }
    return 0;
}

void CopyMedia(const fs::path& to)
{
    const char* candidates[] = {KMFM_MEDIA_DIR};
    fs::create_directories(to);
    for (const char* from : candidates)
        for (const auto& picture : fs::directory_iterator{from})
            if (picture.path().extension() == ".bmp")
                fs::copy_file(picture.path(), to / picture.path().filename(), fs::copy_options::overwrite_existing);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 3 && std::string{argv[1]} == "--child") {
        return Child(argc, argv, argv[2]);
    }
    SelfPath() = fs::canonical("/proc/self/exe").string();
    if (const char* other = std::getenv("KMFM_BENCH_OTHER"); other && *other) {
        OtherPath() = fs::canonical(other).string();
        benchmark::RegisterBenchmark("BM_ProgramProcessPaired", BM_ProgramProcessPaired)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(40);
    }
    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    std::string pattern = (fs::temp_directory_path() / "kmfm-bench-ui-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    TFolders& folders = Folders();
    folders.root = pattern;
    folders.big = folders.root + "/big";
    folders.program = folders.root + "/prog";
    kmfm::bench::WriteBenchMissions(folders.big, BigFolder);
    kmfm::bench::WriteBenchMissions(folders.program, StartupFolder);
    CopyMedia(fs::path{folders.program} / "Media");
    SampleFolder().program = folders.root + "/samples";
    SampleFolder().look = folders.root + "/samples.look";
    fs::create_directories(SampleFolder().program);
    for (const auto& sample : fs::directory_iterator{KMFM_SAMPLE_DIR})
        if (sample.is_regular_file())
            fs::copy_file(sample.path(), fs::path{SampleFolder().program} / sample.path().filename());
    CopyMedia(fs::path{SampleFolder().program} / "Media");
    kmfm::platform::SetProgramPathForTesting(folders.program + "/kmfm");
    // The children run as the program in that folder.
    setenv("KMFM_BENCH_PROGRAM", (folders.program + "/kmfm").c_str(), 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto& m = Samples();
    const auto ratio = [&m](const char* what, const std::string& a, const std::string& b) {
        if (m.count(a) && m.count(b))
            std::printf("%s: %.2f (medians %.2f; %.1f ms / %.1f ms)\n", what, Mean(m.at(a)) / Mean(m.at(b)),
                        Median(m.at(a)) / Median(m.at(b)), Median(m.at(a)) * 1e3, Median(m.at(b)) * 1e3);
    };
    ratio(("refresh of " + std::to_string(BigFolder) + " missions / scan alone").c_str(), "refresh", "scan");
    ratio("in this process, main window creation to first paint / empty window", "main window", "empty window");
    ratio("process start-up to the main window's first paint / to an empty window's", "program process",
          "empty window process");
    ratio("process start-up to the main window's first paint, this build / the other build (KMFM_BENCH_OTHER)",
          "paired program process", "other build's program process");
    ratio("first paint of the program on the samples / the floor with the same texts, fonts and pictures",
          "samples program process", "floor process");
    if (m.count("pair ratio")) {
        const auto& pairs = m.at("pair ratio");
        std::printf("  per pair: median %.3f, range %.3f-%.3f over %zu pairs\n", Median(pairs),
                    *std::min_element(pairs.begin(), pairs.end()), *std::max_element(pairs.begin(), pairs.end()),
                    pairs.size());
    }
    ratio("process start-up to the main window's first paint / to a one-label window's", "program process",
          "text window process");
    std::error_code ignored;
    fs::remove_all(folders.root, ignored);
    return Errors().shown == 0 ? 0 : 1;
}
