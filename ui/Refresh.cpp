// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/Refresh.h"

#include "ui/FolderWatch.h"

#include <QTimer>

#include <system_error>

namespace kmfm::ui {

namespace {
// How long a scan runs before its progress is shown, and how often then.
constexpr int ProgressDelayMs = 500;
constexpr int ProgressIntervalMs = 100;
// How long the folder must stay still before the quiet update reads it, and
// how often a held one looks again whether it may run.
constexpr int QuietPeriodMs = 400;
constexpr int HeldRetryMs = 250;
// Watching every file costs one inotify watch each; a huge folder is
// watched as a folder only (new, removed and renamed files are still seen).
constexpr std::size_t MaxWatchedFiles = 2048;
} // namespace

TRefresh::TRefresh(QObject* parent, std::function<std::shared_ptr<const TMisStore>()> shownStore,
                   std::function<bool()> held)
    : QObject{parent}, shownStore_{std::move(shownStore)}, held_{std::move(held)}
{
}

TRefresh::~TRefresh() = default;

void TRefresh::AwaitFirstRefresh(int latestMs)
{
    state_ = TRefreshState::FirstRefresh;
    QTimer::singleShot(latestMs, this, &TRefresh::StartPendingRefresh);
}

void TRefresh::StartPendingRefresh()
{
    if (state_ == TRefreshState::FirstRefresh)
        emit FirstRefreshDue();
}

TRefreshState TRefresh::State() const noexcept
{
    if (state_ != TRefreshState::FirstRefresh && !(scan_ && scan_->Running()))
        return TRefreshState::Idle;
    return state_;
}

bool TRefresh::Refreshing() const noexcept
{
    return state_ == TRefreshState::FirstRefresh || (scan_ && scan_->Running());
}

bool TRefresh::WaitedScanRunning() const noexcept
{
    return State() == TRefreshState::WaitedScan;
}

bool TRefresh::ScanRunning() const noexcept
{
    return scan_ && scan_->Running();
}

bool TRefresh::Sorting() const noexcept
{
    return sort_ && sort_->Running();
}

void TRefresh::Request(TRefreshReason reason, const TScanInputs& inputs, std::function<void(bool)> done)
{
    if (state_ == TRefreshState::FirstRefresh)
        state_ = TRefreshState::Idle;
    if (done)
        done_.push_back(std::move(done));
    // A quiet update waits for the scan that runs; the player's refresh
    // replaces a start-up or quiet one (its inputs may have changed); a
    // second request of the player's starts again with the newest inputs.
    if (scan_ && scan_->Running() && reason == TRefreshReason::Quiet) {
        quietFollows_ = true;
        return;
    }
    StartScan(reason, inputs);
}

void TRefresh::StartScan(TRefreshReason reason, const TScanInputs& inputs)
{
    if (!scan_) {
        scan_ = new TBackgroundScan{this};
        connect(scan_, &TBackgroundScan::Finished, this, &TRefresh::ScanFinished);
    }
    const bool quiet = reason == TRefreshReason::Quiet;
    current_ = TScanArrival{reason, inputs.Folder, inputs.Kind, {}};
    state_ = quiet ? TRefreshState::QuietUpdate : TRefreshState::WaitedScan;
    // The list on show stays until the scan is done; the new one shares with
    // it the texts that did not change.
    scan_->Start(inputs.Folder, inputs.Kind, inputs.Filter, sortKey_, DefaultScanThreads(), inputs.Shown);
    // A quiet update keeps the window as it is while it scans. The list that
    // a refresh the player waits for replaces needs no other order: the scan
    // sorts the new one.
    if (!quiet) {
        if (sort_)
            sort_->Cancel();
        SetWaiting(true);
    }
    emit ScanStarted();
}

void TRefresh::ScanFinished()
{
    TScanArrival arrival = std::move(current_);
    current_ = {};
    arrival.Done.swap(done_);
    state_ = TRefreshState::Idle;
    // The list a sort was for is replaced now, or sorted again below.
    if (sort_)
        sort_->Cancel();
    SetWaiting(false);
    emit ScanArrived(arrival);
    // The list shown is in the order chosen last unless the order was chosen
    // after the scan had sorted its rows, or the refresh failed and left the
    // list a cancelled sort was for.
    if (shownKey_ != sortKey_)
        SortShownList();
    if (quietFollows_ && !(scan_ && scan_->Running())) {
        quietFollows_ = false;
        emit QuietUpdateDue();
    }
}

TSortedScan TRefresh::TakeScanOutcome()
{
    return scan_->TakeOutcome();
}

void TRefresh::SetOrder(TSortKey key)
{
    sortKey_ = key;
    if (scan_)
        scan_->SortBy(key);
    SortShownList();
}

void TRefresh::SortShownList()
{
    if (sort_)
        sort_->Cancel();
    // A list that waits for a scan's outcome is replaced by one in the
    // chosen order (and sorted after a scan that fails).
    if (WaitedScanRunning())
        return;
    std::shared_ptr<const TMisStore> shown = shownStore_();
    if (!shown) {
        // Nothing is shown: the next list comes in the order chosen.
        shownKey_ = sortKey_;
        SetWaiting(false);
        return;
    }
    if (!sort_) {
        sort_ = new TBackgroundSort{this};
        connect(sort_, &TBackgroundSort::Finished, this, &TRefresh::SortFinished);
    }
    sort_->Start(std::move(shown), sortKey_);
    SetWaiting(true);
}

void TRefresh::SortFinished()
{
    // (A refresh the player waits for cancels the sort.)
    SetWaiting(false);
    emit SortArrived();
}

TStoreOrder TRefresh::TakeSortOutcome()
{
    return sort_->TakeOutcome();
}

void TRefresh::SetWaiting(bool waiting)
{
    if (waiting == waiting_)
        return;
    waiting_ = waiting;
    if (waiting) {
        if (!progress_) {
            progress_ = new QTimer{this};
            connect(progress_, &QTimer::timeout, this, &TRefresh::ProgressDue);
        }
        progress_->start(ProgressDelayMs);
    } else {
        progress_->stop();
    }
    emit WaitingChanged(waiting);
}

void TRefresh::ProgressDue()
{
    progress_->setInterval(ProgressIntervalMs);
    // Only a scan the list waits for tells its progress: a quiet one running
    // beside a sort of the list keeps quiet.
    if (!WaitedScanRunning())
        return;
    const std::size_t listed = scan_->Listed();
    emit Progress(scan_->Read(), listed);
}

// ---- the quiet update --------------------------------------------------------

std::optional<std::vector<std::string>> TRefresh::WatchedNames(const TStoredScan& outcome)
{
    if (outcome.Entries.size() + outcome.Failures.size() > MaxWatchedFiles)
        return std::nullopt;
    std::vector<std::string> names;
    // A file being written shows only as changes of its own; one that could
    // not be read yet is watched too, so its completion is seen.
    names.reserve(outcome.Entries.size() + outcome.Failures.size());
    for (const TMisView entry : outcome.Entries)
        names.emplace_back(entry.FileName);
    for (const TScanFailure& failure : outcome.Failures)
        names.push_back(failure.FileName);
    return names;
}

void TRefresh::Watch(const std::string& folder, std::optional<std::vector<std::string>> names)
{
    if (!watch_) {
        try {
            watch_ = new TFolderWatch{this};
        } catch (const std::system_error&) {
            // No thread to be had: the folder goes unwatched, as one the
            // kernel cannot watch does; the next refresh tries again.
            return;
        }
        quiet_ = new QTimer{this};
        quiet_->setSingleShot(true);
        connect(watch_, &TFolderWatch::Changed, quiet_, [this] { quiet_->start(QuietPeriodMs); });
        connect(quiet_, &QTimer::timeout, this, &TRefresh::QuietPeriodOver);
    }
    watch_->Watch(folder, std::move(names));
}

bool TRefresh::WatchPending() const
{
    return watch_ && watch_->Pending();
}

void TRefresh::QuietPeriodOver()
{
    if (held_()) {
        quiet_->start(HeldRetryMs);
        return;
    }
    emit QuietUpdateDue();
}

} // namespace kmfm::ui
