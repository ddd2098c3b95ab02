// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/BackgroundScan.h"

#include "mission/TMission.h"
#include "ui/ThreadRun.h"

#include <QTimer>

#include <atomic>

namespace kmfm::ui {

struct TBackgroundScan::TRun : TThreadRun {
    TScanControl Control;
    // The order asked for last; the worker reads it once the files are read.
    std::atomic<TSortKey> SortKey{TSortKey::FileName};
    TSortedScan Outcome;
};

namespace {
// How often the user-interface thread looks whether a scan has ended.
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
        run->Launch([self, directory = std::move(directory), kind, filter, threads, into = std::move(into)]() mutable {
            TMission reader;
            self->Outcome.Scan =
                ScanToStore(directory, kind, filter, reader, {threads, &self->Control}, std::move(into));
            SortRows(self->Outcome, self->SortKey, self->Control);
        });
    } catch (...) {
        // The store could not be begun (out of memory): the scan ends at once
        // as a failed one does.
        run->Error = std::current_exception();
        run->Ended.store(true, std::memory_order_release);
    }
    current_ = std::move(run);
    poll_->start();
}

void TBackgroundScan::Poll()
{
    JoinEnded(retired_);
    if (current_ && current_->HasEnded()) {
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
    TRun* self = &run;
    run.Launch([self] { SortRows(self->Outcome, self->SortKey, self->Control); });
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
