#include "ui/BackgroundScan.h"

#include "mission/TMission.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace kmfm::ui {

struct TBackgroundScan::TRun {
    TScanControl Control;
    TScanOutcome Outcome;
    std::exception_ptr Error;
    std::atomic<bool> Ended{false};
    std::thread Thread;

    void Join()
    {
        if (Thread.joinable())
            Thread.join();
    }
};

TBackgroundScan::TBackgroundScan(QObject* parent) : QObject{parent} {}

TBackgroundScan::~TBackgroundScan()
{
    Cancel();
    for (const auto& run : retired_)
        run->Join();
    if (done_)
        done_->Join();
}

void TBackgroundScan::Start(std::string directory, TFileKind kind, const TFilterSettings& filter, unsigned threads)
{
    Cancel();
    auto run = std::make_shared<TRun>();
    // The thread keeps its run alive; the queued call lands on this object's
    // thread, and is dropped with this object (which joins every thread in its
    // destructor before that).
    run->Thread = std::thread{[this, run, directory = std::move(directory), kind, filter, threads] {
        try {
            TMission reader;
            run->Outcome = Scan(directory, kind, filter, reader, {threads, &run->Control});
        } catch (...) {
            run->Error = std::current_exception();
        }
        run->Ended.store(true, std::memory_order_release);
        QMetaObject::invokeMethod(
            this, [this, run] { RunEnded(run); }, Qt::QueuedConnection);
    }};
    current_ = std::move(run);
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
    // Runs that have ended are joined at once (that does not wait); the rest
    // when their end is reported, or by the destructor.
    std::erase_if(retired_, [](const std::shared_ptr<TRun>& r) {
        if (!r->Ended.load(std::memory_order_acquire))
            return false;
        r->Join();
        return true;
    });
    retired_.push_back(std::move(run));
}

void TBackgroundScan::RunEnded(const std::shared_ptr<TRun>& run)
{
    run->Join();
    if (run != current_) {
        std::erase(retired_, run);
        return;
    }
    done_ = std::move(current_);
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

TScanOutcome TBackgroundScan::TakeOutcome()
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
