// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The figures of the refresh off the user-interface thread, each next to its
// baseline in the same run (ratios; the machine is shared and noisy):
//  - start-up to the first paint, each child process stopped at its first
//    paint (it reports the moment through a pipe, so its exit is not
//    counted): the program over 20 and over many missions, and an empty
//    800 x 600 Qt window;
//  - the longest stall of the event loop (a 1 ms timer) during a refresh of
//    many missions, and while idle;
//  - the heap kept per entry after that refresh and its peak during it;
//  - kmfm-list --json's peak resident size over the same folder;
//  - warm scans against a plain loop that lists the folder and reads its
//    files with the same number of threads (each with a descriptor table of
//    its own, as the scan's; and sharing one, as threads do by default);
//  - a cold scan (page cache dropped before each run, where allowed) against
//    the sequential plain read loop.
// Usage: kmfm_bench_refresh FOLDERS_ROOT KMFM_LIST
//        kmfm_bench_refresh --refresh FOLDER (only the refresh in this process)
//        kmfm_bench_refresh --fill FOLDER KMFM_LIST [RUNS] (the warm list
//        filled in the window and by kmfm-list against the plain loop)
//        kmfm_bench_refresh --startup FOLDERS_ROOT (only the start-up figures:
//        m20 and mBIG)
//   FOLDERS_ROOT holds m20, m500, m5000, m50000, m100000 and mBIG (KMFM_BENCH_BIG,
//   default 500000), made with kmfm_make_missions. KMFM_BENCH_SORT names the
//   list's order for the refresh in this process (as the settings file has
//   it: title, flight-time, ...; the file name's by default).
#include "catalogue/Scan.h"
#include "catalogue/StoredScan.h"
#include "mission/TMission.h"
#include "platform/DirList.h"
#include "platform/ProgramPath.h"
#include "platform/ThreadFiles.h"
#include "ui/AppSetup.h"
#include "ui/Forms.h"
#include "ui/UMisList.h"
#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double SecondsSince(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string SelfPath()
{
    return fs::canonical("/proc/self/exe").string();
}

// The windows' errors are dropped: a modal box would stop the timing.
class TNoErrorBox final : public kmfm::ui::TErrorSink {
public:
    void Show(const QString&, const QString&) override {}
};

// ---- start-up: child processes stopped at their first paint --------------

class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(int fd) : fd_{fd} {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && fd_ >= 0) {
            const long long now = Clock::now().time_since_epoch().count();
            (void)!write(fd_, &now, sizeof now);
            close(fd_);
            fd_ = -1;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    int fd_;
};

int Child(int argc, char** argv, const std::string& kind, int fd)
{
    QApplication app{argc, argv};
    TFirstPaint watch{fd};
    if (kind == "empty") {
        QWidget window;
        window.resize(800, 600);
        window.installEventFilter(&watch);
        window.show();
        return app.exec();
    }
    kmfm::ui::SetUpApplication(app);
    TNoErrorBox errors;
    kmfm::ui::TFormSet forms{nullptr, &errors};
    forms.MisList().installEventFilter(&watch);
    forms.MisList().Show();
    return app.exec();
}

// Seconds from fork to the child's first paint.
double RunChild(const std::string& kind, const std::string& programDir)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string self = SelfPath();
        const std::string fd = std::to_string(fds[1]);
        if (!programDir.empty())
            setenv("KMFM_BENCH_PROGRAM", (programDir + "/kmfm").c_str(), 1);
        execl(self.c_str(), self.c_str(), "--child", kind.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    long long painted = 0;
    const bool got = read(fds[0], &painted, sizeof painted) == sizeof painted;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got)
        return -1;
    return std::chrono::duration<double>(Clock::time_point{Clock::duration{painted}} - start).count();
}

// A program folder: Media/ and a settings file naming the mission folder
// (and the list's order, when sortBy names one).
std::string ProgramFolder(const std::string& root, const std::string& name, const std::string& missions,
                          const std::string& sortBy = {})
{
    const fs::path dir = fs::path{root} / ("prog-" + name);
    fs::create_directories(dir / "Media");
    for (const auto& picture : fs::directory_iterator{KMFM_MEDIA_DIR})
        if (picture.path().extension() == ".bmp")
            fs::copy_file(picture.path(), dir / "Media" / picture.path().filename(),
                          fs::copy_options::overwrite_existing);
    std::ofstream settings{dir / "kmfm.ini"};
    settings << "[General]\nMissionPath=" << missions << "/\n";
    if (!sortBy.empty())
        settings << "[List]\nSortBy=" << sortBy << "\n";
    return dir.string();
}

// ---- the event loop during a refresh ---------------------------------------

struct TStall {
    double longestMs{0};
    double seconds{0};
    std::size_t peakHeap{0};
};

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TStall Probe(const std::function<void()>& start, const std::function<bool()>& running)
{
    TStall stall;
    QElapsedTimer last;
    QTimer tick;
    tick.setInterval(1);
    tick.setTimerType(Qt::PreciseTimer);
    long ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        stall.longestMs = std::max(stall.longestMs, static_cast<double>(last.nsecsElapsed()) / 1e6);
        stall.peakHeap = std::max(stall.peakHeap, HeapInUse());
        last.restart();
        ++ticks;
    });
    const auto begin = Clock::now();
    tick.start();
    last.start();
    start();
    while (running())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    stall.seconds = SecondsSince(begin);
    // The step that ended the refresh (the outcome applied) is a stall too:
    // it is measured by the tick after it.
    for (const long seen = ticks; ticks == seen;)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return stall;
}

// ---- plain read loops ----------------------------------------------------

// How the plain loop's threads hold their descriptors.
enum class TTables {
    Shared, // the process's one table, as threads have it
    Own,    // the started threads each with a table of its own, as the scan's
};

// Opens, reads to the end and closes every file, with threads threads (the
// calling one among them).
double PlainReadLoop(const std::string& dir, const std::vector<std::string>& names, unsigned threads,
                     TTables tables = TTables::Shared)
{
    const auto start = Clock::now();
    std::atomic<std::size_t> next{0};
    const auto work = [&](bool started) {
        if (started && tables == TTables::Own)
            kmfm::platform::UseOwnDescriptorTable(-1);
        std::vector<char> buffer(64 * 1024);
        for (std::size_t i = next++; i < names.size(); i = next++) {
            const int fd = open((dir + names[i]).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            while (read(fd, buffer.data(), buffer.size()) > 0) {
            }
            close(fd);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work, true);
    work(false);
    for (std::thread& t : pool)
        t.join();
    return SecondsSince(start);
}

// The plain loop over a folder, as a scan has it: it lists the folder
// (readdir, the regular files named *.mis, in the order the folder gives
// them, not sorted) and then reads the files with threads threads. A scan
// cannot read a folder without listing it, and the folder's listing costs the
// system as much as a third of reading its files on 15 threads, so the loop
// given the names for nothing makes the scan look slower than it is.
double ListingReadLoop(const std::string& dir, unsigned threads, TTables tables)
{
    const auto start = Clock::now();
    std::vector<std::string> names;
    if (DIR* folder = opendir(dir.c_str())) {
        while (const dirent* e = readdir(folder))
            if (e->d_type == DT_REG && kmfm::platform::MatchesWildcard(e->d_name, "*.mis"))
                names.emplace_back(e->d_name);
        closedir(folder);
    }
    const double listing = SecondsSince(start);
    return listing + PlainReadLoop(dir, names, threads, tables);
}

double TimedScan(const std::string& dir, unsigned threads, std::size_t* count = nullptr)
{
    const auto start = Clock::now();
    kmfm::TMission reader;
    const kmfm::TScanOutcome outcome = kmfm::Scan(dir, kmfm::TFileKind::Mission, {}, reader, {threads, nullptr});
    if (count)
        *count = outcome.Entries.size();
    return SecondsSince(start);
}

// The scan as a refresh makes it: each entry handed on into the store.
double TimedStoredScan(const std::string& dir, unsigned threads)
{
    const auto start = Clock::now();
    kmfm::TMission reader;
    const kmfm::TStoredScan stored = kmfm::ScanToStore(dir, kmfm::TFileKind::Mission, {}, reader, {threads, nullptr});
    if (stored.Entries.size() == 0)
        std::fputs("no entries\n", stderr);
    return SecondsSince(start);
}

bool DropCaches()
{
    sync();
    std::ofstream drop{"/proc/sys/vm/drop_caches"};
    drop << "3\n";
    drop.flush();
    return static_cast<bool>(drop);
}

// Peak resident size of kmfm-list --json over dir, in KiB.
long ListPeakRss(const std::string& kmfmList, const std::string& dir)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(kmfmList.c_str(), kmfmList.c_str(), "--json", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

// The refresh inside this process: the event loop's stalls and the heap.
void InProcessRefresh(int argc, char** argv, const std::string& root, const std::string& big)
{
    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    TNoErrorBox errors;
    const char* sortEnv = std::getenv("KMFM_BENCH_SORT");
    const std::string sortBy = sortEnv ? sortEnv : "";
    const std::string large = ProgramFolder(root, "big-inproc", big, sortBy);
    kmfm::platform::SetProgramPathForTesting(large + "/kmfm");
    kmfm::ui::TFormSet forms{nullptr, &errors};
    kmfm::ui::TfrmMisList& w = forms.MisList();
    // Idle first: the timer's own jitter on this machine, with nothing shown.
    const TStall idle = Probe([] {}, [start = Clock::now()] { return SecondsSince(start) < 1.0; });
    // The first refresh starts at the window's first paint: the probe starts
    // with it, so the paint itself is not counted, and neither is the refresh
    // missed by a probe that starts after it.
    bool started = false;
    QObject::connect(&w, &kmfm::ui::TfrmMisList::RefreshStarted, [&started] { started = true; });
    w.Show();
    const std::size_t before = HeapInUse();
    while (!started)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const TStall first = Probe([] {}, [&w] { return w.Refreshing(); });
    const std::size_t kept = HeapInUse() - before;
    const TStall again = Probe([&w] { w.sgrdMisList_SetInfo(); }, [&w] { return w.Refreshing(); });
    // The texts each entry has of its own: the file name and the title (the
    // class and type texts are held once for all).
    const std::size_t texts = w.MisTable().Store().TextBytes();
    const double n = static_cast<double>(w.MisCount);
    std::printf("event loop (order: %s): longest stall idle %.1f ms; during the first refresh of %d %.1f ms (%.2f s); "
                "during a second %.1f ms (%.2f s)\n",
                kmfm::SortOrderOf(w.SortOrder()).Name, idle.longestMs, w.MisCount, first.longestMs, first.seconds,
                again.longestMs, again.seconds);
    // The player choosing another order, and the one before again.
    const kmfm::TSortKey shown = w.SortOrder();
    const kmfm::TSortKey other = shown == kmfm::TSortKey::Title ? kmfm::TSortKey::FlightTime : kmfm::TSortKey::Title;
    const TStall resort = Probe([&w, other] { w.SetSortOrder(other); }, [&w] { return w.Sorting(); });
    const TStall back = Probe([&w, shown] { w.SetSortOrder(shown); }, [&w] { return w.Sorting(); });
    std::printf("event loop: longest stall choosing the order %s %.1f ms (%.3f s), %s again %.1f ms (%.3f s)\n",
                kmfm::SortOrderOf(other).Name, resort.longestMs, resort.seconds, kmfm::SortOrderOf(shown).Name,
                back.longestMs, back.seconds);
    std::printf("heap kept per entry %.0f B (texts' own bytes %.0f B of it, the rest %.0f B); peak during the "
                "second refresh %.2f x kept\n",
                static_cast<double>(kept) / n, static_cast<double>(texts) / n,
                (static_cast<double>(kept) - static_cast<double>(texts)) / n,
                static_cast<double>(again.peakHeap - before) / static_cast<double>(kept));
}

// Seconds from fork to the exit of kmfm-list --json over dir, its output
// thrown away.
double TimedList(const std::string& kmfmList, const std::string& dir)
{
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(kmfmList.c_str(), kmfmList.c_str(), "--json", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = SecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fputs("kmfm-list failed\n", stderr);
    return seconds;
}

// A warm list filled, in the window (a refresh until the list is shown and
// painted) and by kmfm-list --json, each against the plain loop that lists the
// folder and reads its files on as many threads, in turns so that all three
// meet the same load. The ratios are of each run's own floor.
void WarmFill(int argc, char** argv, const std::string& dir, const std::string& kmfmList, int runs)
{
    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    TNoErrorBox errors;
    const fs::path folder{dir};
    const std::string program = ProgramFolder(folder.parent_path().string(), "fill", dir);
    kmfm::platform::SetProgramPathForTesting(program + "/kmfm");
    kmfm::ui::TFormSet forms{nullptr, &errors};
    kmfm::ui::TfrmMisList& w = forms.MisList();
    w.Show();
    const unsigned threads = kmfm::DefaultScanThreads();
    const auto windowFill = [&w] {
        const auto start = Clock::now();
        w.sgrdMisList_SetInfo();
        while (w.Refreshing())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        w.repaint();
        QApplication::processEvents();
        return SecondsSince(start);
    };
    while (w.Refreshing() || w.MisCount == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Warm every path once.
    ListingReadLoop(dir + "/", threads, TTables::Own);
    TimedList(kmfmList, dir);
    std::vector<double> floor, window, list, windowRatio, listRatio;
    for (int i = 0; i < runs; ++i) {
        double f = 0;
        double wt = 0;
        double l = 0;
        // The order turns each run: each goes first, second and third.
        for (int k = 0; k < 3; ++k) {
            switch ((i + k) % 3) {
            case 0: f = ListingReadLoop(dir + "/", threads, TTables::Own); break;
            case 1: wt = windowFill(); break;
            default: l = TimedList(kmfmList, dir); break;
            }
        }
        floor.push_back(f);
        window.push_back(wt);
        list.push_back(l);
        windowRatio.push_back(wt / f);
        listRatio.push_back(l / f);
    }
    const auto range = [](const std::vector<double>& v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    std::printf("warm fill of %d missions, %u threads, %d runs (medians): plain loop %.0f ms, window %.0f ms, "
                "kmfm-list --json %.0f ms\n",
                w.MisCount, threads, runs, Median(floor) * 1e3, Median(window) * 1e3, Median(list) * 1e3);
    std::printf("  window / plain loop %.2f (runs %.2f-%.2f); kmfm-list / plain loop %.2f (runs %.2f-%.2f)\n",
                Median(windowRatio), range(windowRatio).first, range(windowRatio).second, Median(listRatio),
                range(listRatio).first, range(listRatio).second);
}

// Warm scans against the plain read loop with the same number of threads.
// The scan's own cost is its time against the loop that lists and reads as
// it does (descriptor tables of their own); beside it, the loops as threads
// have them by default, with and without the listing.
void WarmScans(const std::string& root, unsigned threads)
{
    // More runs of the smaller folders, whose scans last a millisecond or two
    // and meet the machine's other work in a few of them.
    const std::pair<const char*, int> sizes[] = {{"m500", 41}, {"m5000", 15}, {"m50000", 7}};
    for (const auto& [size, runs] : sizes) {
        const std::string dir = root + "/" + size + "/";
        const std::vector<std::string> names = kmfm::platform::ListMatchingFiles(dir + "*.mis");
        std::vector<double> scan, stored, own, shared, given;
        TimedScan(dir, threads); // warm the cache
        for (int i = 0; i < runs; ++i) {
            scan.push_back(TimedScan(dir, threads));
            stored.push_back(TimedStoredScan(dir, threads));
            own.push_back(ListingReadLoop(dir, threads, TTables::Own));
            shared.push_back(ListingReadLoop(dir, threads, TTables::Shared));
            given.push_back(PlainReadLoop(dir, names, threads));
        }
        const double s = Median(scan);
        std::printf("warm %s, %u threads: scan %.2f ms (into the store %.2f ms, ratio %.2f); plain loop listing and "
                    "reading, tables of their own "
                    "%.2f ms, ratio %.2f; one shared table %.2f ms, ratio %.2f; given the names, one shared "
                    "table %.2f ms, ratio %.2f\n",
                    size, threads, s * 1e3, Median(stored) * 1e3, Median(stored) / Median(own), Median(own) * 1e3,
                    s / Median(own), Median(shared) * 1e3, s / Median(shared), Median(given) * 1e3, s / Median(given));
    }
}

// Start-up, interleaved so that all three meet the same load.
void StartUpFigures(const std::string& root, const std::string& big, const std::string& bigName)
{
    const std::string small = ProgramFolder(root, "small", root + "/m20");
    const std::string large = ProgramFolder(root, "big", big);
    std::vector<double> empty, program20, programBig;
    for (int i = 0; i < 15; ++i) {
        empty.push_back(RunChild("empty", {}));
        program20.push_back(RunChild("program", small));
        programBig.push_back(RunChild("program", large));
    }
    std::printf("first paint: empty window %.1f ms, program (20) %.1f ms, program (%s) %.1f ms (medians of "
                "15)\n",
                Median(empty) * 1e3, Median(program20) * 1e3, bigName.c_str(), Median(programBig) * 1e3);
    std::printf("  ratio big / 20: %.2f; program (20) / empty window: %.2f\n", Median(programBig) / Median(program20),
                Median(program20) / Median(empty));
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 4 && std::string{argv[1]} == "--child") {
        if (const char* program = std::getenv("KMFM_BENCH_PROGRAM"))
            kmfm::platform::SetProgramPathForTesting(program);
        return Child(1, argv, argv[2], std::atoi(argv[3]));
    }
    if (argc == 3 && std::string{argv[1]} == "--share") {
        // A folder on a slow share (kmfm_slow_share): the scan against the
        // sequential plain read loop, each once (every request costs 1 ms).
        const std::string dir = fs::canonical(argv[2]).string() + "/";
        const std::vector<std::string> names = kmfm::platform::ListMatchingFiles(dir + "*.mis");
        std::size_t count = 0;
        const double scan = TimedScan(dir, kmfm::DefaultScanThreads(), &count);
        const double plain = PlainReadLoop(dir, names, 1);
        std::printf("share %zu files: scan %.2f s (%zu entries), sequential plain read loop %.2f s, ratio %.2f\n",
                    names.size(), scan, count, plain, scan / plain);
        return 0;
    }
    if (argc == 3 && std::string{argv[1]} == "--refresh") {
        // Only the refresh inside this process, over one folder (for a heap
        // profiler, which would make the rest far too slow).
        const fs::path dir = fs::canonical(argv[2]);
        InProcessRefresh(1, argv, dir.parent_path().string(), dir.string());
        return 0;
    }
    if ((argc == 4 || argc == 5) && std::string{argv[1]} == "--fill") {
        WarmFill(1, argv, fs::canonical(argv[2]).string(), fs::canonical(argv[3]).string(),
                 argc == 5 ? std::atoi(argv[4]) : 5);
        return 0;
    }
    if (argc == 3 && std::string{argv[1]} == "--warm") {
        // Only the warm scans (m500, m5000, m50000 under FOLDERS_ROOT).
        WarmScans(fs::canonical(argv[2]).string(), kmfm::DefaultScanThreads());
        return 0;
    }
    if (argc != 3) {
        std::fputs("usage: kmfm_bench_refresh FOLDERS_ROOT KMFM_LIST | --share FOLDER | --warm FOLDERS_ROOT | "
                   "--refresh FOLDER | --startup FOLDERS_ROOT | --fill FOLDER KMFM_LIST [RUNS]\n",
                   stderr);
        return 2;
    }
    const bool startUpOnly = std::string{argv[1]} == "--startup";
    const std::string root = fs::canonical(argv[startUpOnly ? 2 : 1]).string();
    const char* bigEnv = std::getenv("KMFM_BENCH_BIG");
    const std::string bigName = std::string{"m"} + (bigEnv ? bigEnv : "500000");
    const std::string big = root + "/" + bigName;
    if (startUpOnly) {
        // Only the start-up figures (m20 and the big folder under FOLDERS_ROOT).
        StartUpFigures(root, big, bigName);
        return 0;
    }
    const std::string kmfmList = fs::canonical(argv[2]).string();
    const unsigned threads = kmfm::DefaultScanThreads();
    std::printf("threads: %u, big folder: %s\n", threads, bigName.c_str());
    // First, while this process is small: a child's peak counts the pages it
    // shares with its parent until it runs the other program.
    std::printf("kmfm-list --json %s peak RSS: %.1f MiB\n", bigName.c_str(),
                static_cast<double>(ListPeakRss(kmfmList, big)) / 1024.0);

    StartUpFigures(root, big, bigName);

    InProcessRefresh(argc, argv, root, big);

    WarmScans(root, threads);

    {
        const std::string dir = root + "/m100000/";
        const std::vector<std::string> names = kmfm::platform::ListMatchingFiles(dir + "*.mis");
        if (DropCaches()) {
            std::vector<double> scan, plain;
            for (int i = 0; i < 3; ++i) {
                DropCaches();
                scan.push_back(TimedScan(dir, threads));
                DropCaches();
                plain.push_back(PlainReadLoop(dir, names, 1));
            }
            std::printf("cold m100000: scan %.2f s, sequential plain read loop %.2f s, ratio %.2f\n", Median(scan),
                        Median(plain), Median(scan) / Median(plain));
        } else {
            std::printf("cold m100000: skipped (the page cache cannot be dropped here)\n");
        }
    }
    return 0;
}
