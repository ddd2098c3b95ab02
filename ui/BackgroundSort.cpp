// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/BackgroundSort.h"

#include "ui/ThreadRun.h"

#include <QTimer>

namespace kmfm::ui {

struct TBackgroundSort::TRun : TThreadRun {
    TStoreOrder Outcome;
};

namespace {
// As the scan's: how often the user-interface thread looks for the end.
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
    run->Launch([self] { self->Outcome.Order = SortedOrder(*self->Outcome.Store, self->Outcome.Key); });
    current_ = std::move(run);
    poll_->start();
}

void TBackgroundSort::Poll()
{
    JoinEnded(retired_);
    if (current_ && current_->HasEnded()) {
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
