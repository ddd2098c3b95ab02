#include "ui/BackgroundScan.h"

#include "mission/TMission.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace kmfm::ui {

struct TBackgroundScan::TRun {
    TScanControl Control;
    // The order asked for last; the worker reads it once the files are read.
    std::atomic<TSortKey> SortKey{TSortKey::FileName};
    TSortedScan Outcome;
    std::exception_ptr Error;
    std::atomic<bool> Ended{false};
    std::thread Thread;

    void Join()
    {
        if (Thread.joinable())
            Thread.join();
    }
};

namespace {
// How often the user-interface thread looks whether a scan has ended. The
// threads never call into Qt: what they hand over is synchronised by the run's
// own flag and the join, which a checker of data races sees as well.
constexpr int PollMs = 5;
} // namespace

TBackgroundScan::TBackgroundScan(QObject* parent) : QObject{parent}, poll_{new QTimer{this}}
{
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, &TBackgroundScan::Poll);
}

TBackgroundScan::~TBackgroundScan()
{
    Cancel();
    for (const auto& run : retired_)
        run->Join();
    if (done_)
        done_->Join();
}

namespace {
// The rows' order, sorted again when another is asked for during the sort.
void SortRows(TSortedScan& outcome, const std::atomic<TSortKey>& wanted, const TScanControl& control)
{
    TSortKey key = wanted.load(std::memory_order_relaxed);
    outcome.Key = key;
    while (!control.Cancelled()) {
        outcome.Order = SortedOrder(outcome.Scan.Entries, key);
        outcome.Key = key;
        const TSortKey now = wanted.load(std::memory_order_relaxed);
        if (now == key)
            return;
        key = now;
    }
}
} // namespace

void TBackgroundScan::Start(std::string directory, TFileKind kind, const TFilterSettings& filter, TSortKey sortKey,
                            unsigned threads, const TMisStore* shown)
{
    Cancel();
    auto run = std::make_shared<TRun>();
    run->SortKey.store(sortKey, std::memory_order_relaxed);
    TRun* self = run.get();
    try {
        TMisStore into = shown ? TMisStore::After(*shown) : TMisStore{};
        run->Thread = std::thread{
            [self, directory = std::move(directory), kind, filter, threads, into = std::move(into)]() mutable {
                try {
                    TMission reader;
                    self->Outcome.Scan =
                        ScanToStore(directory, kind, filter, reader, {threads, &self->Control}, std::move(into));
                    SortRows(self->Outcome, self->SortKey, self->Control);
                } catch (...) {
                    self->Error = std::current_exception();
                }
                self->Ended.store(true, std::memory_order_release);
            }};
    } catch (...) {
        // A scan that cannot start (the system has no thread for it) ends at
        // once as a failed one does: whatever waits for its end goes on.
        run->Error = std::current_exception();
        run->Ended.store(true, std::memory_order_release);
    }
    current_ = std::move(run);
    poll_->start();
}

void TBackgroundScan::Poll()
{
    std::erase_if(retired_, [](const std::shared_ptr<TRun>& r) {
        if (!r->Ended.load(std::memory_order_acquire))
            return false;
        r->Join();
        return true;
    });
    if (current_ && current_->Ended.load(std::memory_order_acquire)) {
        if (!current_->Error && current_->Outcome.Key != current_->SortKey.load(std::memory_order_relaxed))
            SortAgain(*current_);
        else
            RunEnded(current_);
    }
    if (!current_ && retired_.empty())
        poll_->stop();
}

void TBackgroundScan::SortAgain(TRun& run)
{
    // Another order was asked for after the thread's last look: the outcome
    // arrives in it all the same, sorted on a thread again.
    run.Join();
    run.Ended.store(false, std::memory_order_relaxed);
    TRun* self = &run;
    try {
        run.Thread = std::thread{[self] {
            try {
                SortRows(self->Outcome, self->SortKey, self->Control);
            } catch (...) {
                self->Error = std::current_exception();
            }
            self->Ended.store(true, std::memory_order_release);
        }};
    } catch (...) {
        run.Error = std::current_exception();
        run.Ended.store(true, std::memory_order_release);
    }
}

void TBackgroundScan::SortBy(TSortKey key) noexcept
{
    if (current_)
        current_->SortKey.store(key, std::memory_order_relaxed);
}

void TBackgroundScan::Cancel()
{
    if (!current_)
        return;
    current_->Control.Cancel();
    Retire(std::move(current_));
    current_.reset();
}

void TBackgroundScan::Retire(std::shared_ptr<TRun> run)
{
    // Joined once they have ended (Poll), or by the destructor.
    retired_.push_back(std::move(run));
}

void TBackgroundScan::RunEnded(const std::shared_ptr<TRun>& run)
{
    run->Join();
    done_ = run;
    current_.reset();
    emit Finished();
}

std::size_t TBackgroundScan::Read() const noexcept
{
    return current_ ? current_->Control.Read() : 0;
}

std::size_t TBackgroundScan::Listed() const noexcept
{
    return current_ ? current_->Control.Listed() : 0;
}

TSortedScan TBackgroundScan::TakeOutcome()
{
    if (!done_)
        return {};
    const std::shared_ptr<TRun> run = std::move(done_);
    done_.reset();
    if (run->Error)
        std::rethrow_exception(run->Error);
    return std::move(run->Outcome);
}

} // namespace kmfm::ui
