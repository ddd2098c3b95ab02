// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/Scan.h"

#include "catalogue/Filter.h"

#include "mission/CodeTables.h"
#include "mission/TMission.h"
#include "platform/BinaryFile.h"
#include "platform/DirList.h"
#include "platform/DirTree.h"
#include "platform/Errors.h"
#include "platform/ThreadFiles.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

namespace kmfm {

namespace {

// Titles often start with blanks or stray control bytes the mission editor
// left behind; the list shows the name from its first visible character.
void AssignWithoutLeadingControls(std::string& name, const std::string& title)
{
    std::size_t first = 0;
    while (first < title.size() && static_cast<unsigned char>(title[first]) <= 32)
        ++first;
    name.assign(title, first);
}

void FillEntry(TMisInfo& entry, std::string_view fileName, const TMission& m)
{
    entry.FileName = fileName;
    entry.StartTime = m.StartTime;
    entry.TimeOfDay = TimeOfDayOf(m.StartTime);
    entry.Cloudy = m.Cloudy;
    entry.Side = m.Side;
    entry.MisClass = MisClassToStr(m.MisClass);
    AssignWithoutLeadingControls(entry.MisName, m.Title);
    entry.MisType = MisTypeToStr(m.MisType);
    entry.FTime = m.FTime;
    entry.WingSize = m.WingSize;
}

std::string ReasonOf(const std::exception& e)
{
    // The in/out error's full message repeats the path; the failure list
    // already names the file, so keep only the reason.
    if (const auto* io = dynamic_cast<const platform::EInOutError*>(&e))
        return io->Reason();
    return e.what();
}

// Files taken at a time, at most: enough that taking them costs nothing
// beside the reads (and the sequential scan notices a cancel within one).
constexpr std::size_t BatchSize = 64;
// Files per thread started, at least: starting one costs about as much as
// reading ten warm files, and below two threads' worth none is started.
constexpr std::size_t FilesPerThread = BatchSize;
// A parallel scan cuts a smaller folder into smaller batches, so that every
// thread takes several and the threads end together (in batches of 64, 500
// files made 8, and 15 threads waited for the 8 that had one).
constexpr std::size_t BatchesPerThread = 8;
constexpr std::size_t SmallestBatch = 4;
// How many batches the readers may be ahead of a sink, per thread: what waits
// to be handed on stays small however large the folder, when the sink is
// slower than the reads, and the readers never wait for a hand-over that is
// only a little late (a thread that the system has not run for a few
// milliseconds, as happens on a busy machine). Without a sink the outcome
// holds every entry in the end anyway, and the readers never wait.
constexpr std::size_t WindowPerThread = 16;

std::size_t ParallelBatchSize(std::size_t files, unsigned threads)
{
    return std::clamp(files / (std::size_t{threads} * BatchesPerThread), SmallestBatch, BatchSize);
}

// A batch's entries, packed: the texts of all of them in one buffer, the
// numbers beside. While many batches wait to be handed on (the window is
// some thousands of entries), they take about a third of what entries of
// their own would, whose four strings and title allocations came to about
// 250 bytes each.
class TPackedEntries {
public:
    void Reserve(std::size_t n) { fields_.reserve(n); }
    std::size_t size() const noexcept { return fields_.size(); }

    void Add(const TMisInfo& e)
    {
        TFields f{texts_.size(), {e.FileName.size(), e.MisClass.size(), e.MisName.size(), e.MisType.size()},
                  e.StartTime,   e.TimeOfDay,
                  e.Cloudy,      e.Side,
                  e.FTime,       e.WingSize};
        texts_ += e.FileName;
        texts_ += e.MisClass;
        texts_ += e.MisName;
        texts_ += e.MisType;
        fields_.push_back(f);
    }

    // Entry i into entry, whose strings' room is used again.
    void Get(std::size_t i, TMisInfo& entry) const
    {
        const TFields& f = fields_[i];
        std::size_t at = f.Text;
        const auto next = [&](std::string& text, std::size_t len) {
            text.assign(texts_, at, len);
            at += len;
        };
        next(entry.FileName, f.Len[0]);
        next(entry.MisClass, f.Len[1]);
        next(entry.MisName, f.Len[2]);
        next(entry.MisType, f.Len[3]);
        entry.StartTime = f.StartTime;
        entry.TimeOfDay = f.TimeOfDay;
        entry.Cloudy = f.Cloudy;
        entry.Side = f.Side;
        entry.FTime = f.FTime;
        entry.WingSize = f.WingSize;
    }

private:
    struct TFields {
        std::size_t Text; // where the file name starts; class, title and type follow
        std::size_t Len[4];
        int32_t StartTime;
        int TimeOfDay;
        uint8_t Cloudy;
        uint8_t Side;
        int FTime;
        int WingSize;
    };
    std::string texts_;
    std::vector<TFields> fields_;
};

struct TBatch {
    TPackedEntries Entries;
    std::vector<TScanFailure> Failures;
};

// Reads names[begin, end) in order into batch.
void ReadBatch(const platform::TFileListing& names, std::size_t begin, std::size_t end, const std::string& directory,
               const platform::TListedFolder& folder, const TFilterSettings& filter, TMission& reader, TBatch& batch)
{
    std::string path = directory;
    TMisInfo entry;
    batch.Entries.Reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const std::string_view name = names[i];
        path.resize(directory.size());
        path += name;
        try {
            reader.Load(path, &folder);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            batch.Failures.push_back({std::string{name}, ReasonOf(e)});
            continue;
        }
        if (reader.WingSize == 0)
            continue;
        FillEntry(entry, name, reader);
        if (PassFilter(entry, filter))
            batch.Entries.Add(entry);
    }
}

void Append(TScanOutcome& outcome, TBatch&& batch, const TScanSink& sink)
{
    TMisInfo entry;
    for (std::size_t i = 0; i < batch.Entries.size(); ++i) {
        batch.Entries.Get(i, entry);
        if (sink)
            sink(std::move(entry));
        else
            outcome.Entries.push_back(std::move(entry));
    }
    std::move(batch.Failures.begin(), batch.Failures.end(), std::back_inserter(outcome.Failures));
}

} // namespace

TMisInfo EntryOf(const std::string& fileName, const TMission& mission)
{
    TMisInfo entry;
    FillEntry(entry, fileName, mission);
    return entry;
}

unsigned DefaultScanThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1U, MaxScanThreads);
}

namespace {

TScanOutcome ScanListing(const platform::TFileListing& names, const std::string& directory,
                         const TFilterSettings& filter, TMission& reader, const TScanOptions& options)
{
    TScanControl* control = options.Control;
    TScanOutcome outcome;
    if (control)
        control->SetListed(names.size());
    const platform::TListedFolder folder{directory};
    const unsigned threads = static_cast<unsigned>(
        std::clamp<std::size_t>(names.size() / FilesPerThread, 1, std::clamp(options.Threads, 1U, MaxScanThreads)));
    const std::size_t size = threads == 1 ? BatchSize : ParallelBatchSize(names.size(), threads);
    const std::size_t batches = (names.size() + size - 1) / size;
    const auto batchEnd = [&](std::size_t b) { return std::min(names.size(), (b + 1) * size); };
    if (threads == 1) {
        for (std::size_t b = 0; b < batches; ++b) {
            if (control && control->Cancelled()) {
                outcome.Cancelled = true;
                return outcome;
            }
            TBatch batch;
            ReadBatch(names, b * size, batchEnd(b), directory, folder, filter, reader, batch);
            Append(outcome, std::move(batch), options.Sink);
            if (control)
                control->AddRead(batchEnd(b) - b * size);
        }
        return outcome;
    }

    // The threads take batches in listing order, each into its own slot; the
    // calling thread hands the slots on in that order as they are done, so the
    // outcome is the listing's order whichever thread read what, and reads
    // batches itself while the next one to hand on is not done yet. Nobody is
    // woken who has nothing to do: a reader wakes the hand-over only with the
    // very batch it waits for, and each batch handed on makes room for one
    // waiting reader and wakes one. (Waking every thread at every batch, with
    // a window of 4 batches per thread, kept them queuing for the lock behind
    // a late hand-over: 50,000 files were read at the speed of one thread.)
    const std::size_t window = options.Sink ? WindowPerThread * std::size_t{threads} : batches;
    std::vector<TBatch> results(batches);
    std::vector<char> done(batches, 0);
    std::mutex lock;
    std::condition_variable ready; // the batch the hand-over waits for is done
    std::condition_variable room;  // a batch was handed on: one more may be taken
    std::size_t next = 0;          // the next batch to take
    std::size_t handed = 0;        // batches handed on so far
    bool handOverWaits = false;
    std::size_t readersWaiting = 0;
    bool stop = false;
    std::exception_ptr raised;
    const auto read = [&](std::size_t b, TMission& own) {
        TBatch batch;
        ReadBatch(names, b * size, batchEnd(b), directory, folder, filter, own, batch);
        if (control)
            control->AddRead(batchEnd(b) - b * size);
        bool wake = false;
        {
            const std::lock_guard<std::mutex> hold{lock};
            results[b] = std::move(batch);
            done[b] = 1;
            wake = handOverWaits && b == handed;
        }
        if (wake)
            ready.notify_one();
    };
    // The first failure ends the scan; it is raised once the threads are joined.
    const auto fail = [&](std::exception_ptr error) {
        {
            const std::lock_guard<std::mutex> hold{lock};
            if (!raised)
                raised = std::move(error);
            stop = true;
        }
        ready.notify_one();
        room.notify_all();
    };
    const auto work = [&](TMission& own) {
        // A reader needs no descriptor but the folder's and its own files'.
        platform::UseOwnDescriptorTable(folder.Fd());
        for (;;) {
            if (control && control->Cancelled())
                return;
            std::size_t b = 0;
            {
                std::unique_lock<std::mutex> hold{lock};
                while (!stop && next < batches && next >= handed + window) {
                    ++readersWaiting;
                    room.wait(hold);
                    --readersWaiting;
                }
                if (stop || next >= batches)
                    return;
                b = next++;
            }
            try {
                read(b, own);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
        }
    };
    // The readers outlive the threads (the pool is joined first). A thread
    // of its own starts the others: the calling thread reads meanwhile, where
    // it waited about half a millisecond for 15 threads to be started.
    std::vector<std::unique_ptr<TMission>> readers;
    std::vector<std::jthread> pool;
    std::jthread starter;
    const auto stopAll = [&] {
        {
            const std::lock_guard<std::mutex> hold{lock};
            stop = true;
        }
        room.notify_all();
        if (starter.joinable())
            starter.join(); // starts no more once stopped
        pool.clear();       // joins
    };
    // A system at its limit of threads refuses some of them, or all: the
    // threads that did start (the calling one at least) read what the others
    // would have, and the scan does not fail for want of threads.
    const auto startReaders = [&] {
        try {
            pool.reserve(threads - 1);
            for (unsigned t = 1; t < threads; ++t) {
                {
                    const std::lock_guard<std::mutex> hold{lock};
                    if (stop || next >= batches)
                        return;
                }
                readers.push_back(std::make_unique<TMission>());
                pool.emplace_back(work, std::ref(*readers.back()));
            }
        } catch (const std::system_error&) {
            // No more threads: those started take the rest.
        } catch (...) {
            fail(std::current_exception());
        }
    };
    try {
        try {
            starter = std::jthread{startReaders};
        } catch (const std::system_error&) {
            // Not even this one: the calling thread reads alone.
        }
        while (handed < batches) {
            if (control && control->Cancelled())
                break;
            std::unique_lock<std::mutex> hold{lock};
            if (done[handed]) {
                TBatch batch = std::move(results[handed]);
                ++handed;
                const bool wake = readersWaiting > 0;
                hold.unlock();
                if (wake)
                    room.notify_one();
                Append(outcome, std::move(batch), options.Sink);
                continue;
            }
            if (stop)
                break;
            if (next < batches && next < handed + window) {
                const std::size_t b = next++;
                hold.unlock();
                read(b, reader);
                continue;
            }
            // A cancelled scan is noticed within a short wait.
            handOverWaits = true;
            ready.wait_for(hold, std::chrono::milliseconds{20});
            handOverWaits = false;
        }
    } catch (...) {
        stopAll();
        throw;
    }
    stopAll();
    if (raised)
        std::rethrow_exception(raised);
    if (handed < batches) {
        outcome.Cancelled = true;
        outcome.Entries.clear();
    }
    return outcome;
}

} // namespace

TScanOutcome Scan(const std::string& directory, TFileKind kind, const TFilterSettings& filter, TMission& reader,
                  const TScanOptions& options)
{
    if (!options.Subfolders)
        return ScanListing(platform::ListFiles(directory + PatternOf(kind)), directory, filter, reader, options);
    std::vector<platform::TTreeFailure> folders;
    const platform::TFileListing names = platform::ListTreeFiles(directory, PatternOf(kind), folders);
    TScanOutcome outcome = ScanListing(names, directory, filter, reader, options);
    // The folders that could not be listed join the files that could not be
    // read, all in one listing order.
    std::vector<TScanFailure> failures;
    failures.reserve(outcome.Failures.size() + folders.size());
    auto file = outcome.Failures.begin();
    for (platform::TTreeFailure& f : folders) {
        while (file != outcome.Failures.end() && platform::ListingOrder(file->FileName, f.Folder))
            failures.push_back(std::move(*file++));
        failures.push_back({std::move(f.Folder), std::move(f.Reason)});
    }
    std::move(file, outcome.Failures.end(), std::back_inserter(failures));
    outcome.Failures = std::move(failures);
    return outcome;
}

} // namespace kmfm
