#include "ui/BackgroundSort.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace kmfm::ui {

struct TBackgroundSort::TRun {
    TStoreOrder Outcome;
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
// As the scan's: the user-interface thread looks for the end, the thread
// never calls into Qt, and the run's flag and the join hand the order over.
constexpr int PollMs = 5;
} // namespace

TBackgroundSort::TBackgroundSort(QObject* parent) : QObject{parent}, poll_{new QTimer{this}}
{
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, &TBackgroundSort::Poll);
}

TBackgroundSort::~TBackgroundSort()
{
    Cancel();
    for (const auto& run : retired_)
        run->Join();
    if (done_)
        done_->Join();
}

void TBackgroundSort::Start(std::shared_ptr<const TMisStore> store, TSortKey key)
{
    Cancel();
    auto run = std::make_shared<TRun>();
    run->Outcome.Store = std::move(store);
    run->Outcome.Key = key;
    TRun* self = run.get();
    try {
        run->Thread = std::thread{[self] {
            try {
                self->Outcome.Order = SortedOrder(*self->Outcome.Store, self->Outcome.Key);
            } catch (...) {
                self->Error = std::current_exception();
            }
            self->Ended.store(true, std::memory_order_release);
        }};
    } catch (...) {
        run->Error = std::current_exception();
        run->Ended.store(true, std::memory_order_release);
    }
    current_ = std::move(run);
    poll_->start();
}

void TBackgroundSort::Poll()
{
    std::erase_if(retired_, [](const std::shared_ptr<TRun>& r) {
        if (!r->Ended.load(std::memory_order_acquire))
            return false;
        r->Join();
        return true;
    });
    if (current_ && current_->Ended.load(std::memory_order_acquire)) {
        current_->Join();
        done_ = std::move(current_);
        current_.reset();
        emit Finished();
    }
    if (!current_ && retired_.empty())
        poll_->stop();
}

void TBackgroundSort::Cancel()
{
    if (!current_)
        return;
    // Joined once it has ended (Poll), or by the destructor.
    retired_.push_back(std::move(current_));
    current_.reset();
}

TStoreOrder TBackgroundSort::TakeOutcome()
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
