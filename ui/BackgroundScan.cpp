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
    TStoredScan Outcome;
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

void TBackgroundScan::Start(std::string directory, TFileKind kind, const TFilterSettings& filter, unsigned threads,
                            const TMisStore* shown)
{
    Cancel();
    auto run = std::make_shared<TRun>();
    TRun* self = run.get();
    try {
        TMisStore into = shown ? TMisStore::After(*shown) : TMisStore{};
        run->Thread = std::thread{
            [self, directory = std::move(directory), kind, filter, threads, into = std::move(into)]() mutable {
                try {
                    TMission reader;
                    self->Outcome =
                        ScanToStore(directory, kind, filter, reader, {threads, &self->Control}, std::move(into));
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
    if (current_ && current_->Ended.load(std::memory_order_acquire))
        RunEnded(current_);
    if (!current_ && retired_.empty())
        poll_->stop();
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

TStoredScan TBackgroundScan::TakeOutcome()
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
