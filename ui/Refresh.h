// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The main window's refresh: which scan runs and why, the sort of the list
// on show, the folder watch and its quiet period, the first refresh that
// waits for the window's first paint. It shows nothing: it tells the window
// what to draw (signals) and the window gives it the inputs of each scan.
#include "catalogue/FilterSettings.h"
#include "catalogue/MisInfo.h"
#include "catalogue/SortOrder.h"
#include "catalogue/StoredScan.h"
#include "ui/BackgroundScan.h"
#include "ui/BackgroundSort.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace kmfm::ui {

class TFolderWatch;

// Who asked for a refresh. The player's refresh cancels a start-up or quiet
// one that is still scanning and starts again; a quiet one asked for while a
// scan runs follows it.
enum class TRefreshReason { Player, StartUp, Quiet };

// Where the refresh stands. The sort of the list on show runs beside a quiet
// update; the folder watch, once asked for, stays in place in every state.
enum class TRefreshState {
    Idle,
    // Waits for the window's first paint (or for the latest moment).
    FirstRefresh,
    // A scan the player waits for: the list is not usable meanwhile.
    WaitedScan,
    // A scan started by a change in the folder: the list stays usable.
    QuietUpdate,
};

// What one scan reads: the window's choices at the moment it is asked for.
struct TScanInputs {
    std::string Folder; // with a final separator, as the report names it
    TFileKind Kind{TFileKind::Mission};
    TFilterSettings Filter;
    // The list the outcome will replace; it lends the new one its texts.
    const TMisStore* Shown{nullptr};
};

// A scan's end as the window applies it.
struct TScanArrival {
    TRefreshReason Reason{TRefreshReason::Player};
    std::string Folder;
    TFileKind Kind{TFileKind::Mission};
    // The requests that waited for this scan (and for those it replaced).
    std::vector<std::function<void(bool ok)>> Done;
};

class TRefresh : public QObject {
    Q_OBJECT
public:
    // shownStore: the store of the list on show, null when none is (nothing
    // to sort). held: a quiet update may not run now.
    TRefresh(QObject* parent, std::function<std::shared_ptr<const TMisStore>()> shownStore, std::function<bool()> held);
    ~TRefresh() override;
    TRefresh(const TRefresh&) = delete;
    TRefresh& operator=(const TRefresh&) = delete;

    // The first refresh waits for StartPendingRefresh (the first paint), at
    // most latestMs.
    void AwaitFirstRefresh(int latestMs);
    // FirstRefreshDue if the first refresh still waits.
    void StartPendingRefresh();

    // A refresh for reason with inputs; done (if given) goes with the scan's
    // arrival. A quiet one asked for while a scan runs follows that scan.
    void Request(TRefreshReason reason, const TScanInputs& inputs, std::function<void(bool ok)> done = {});

    TRefreshState State() const noexcept;
    // A scan runs (or the first refresh waits for the first paint).
    bool Refreshing() const noexcept;
    // A scan the player waits for runs (a quiet one leaves the list usable).
    bool WaitedScanRunning() const noexcept;
    bool Sorting() const noexcept;
    // A scan runs, waited for or quiet.
    bool ScanRunning() const noexcept;
    // The list shown, a sort, or the scan that runs is waited for.
    bool Waiting() const noexcept { return waiting_; }

    // The order chosen for the list: the running scan delivers its rows in
    // it, and the list on show is sorted into it.
    void SetOrder(TSortKey key);
    TSortKey Order() const noexcept { return sortKey_; }
    // The window has put rows in key's order on show.
    void ShownInOrder(TSortKey key) noexcept { shownKey_ = key; }
    TSortKey ShownOrder() const noexcept { return shownKey_; }

    // The outcome of the scan that has just arrived, once; raises what the
    // scan raised.
    TSortedScan TakeScanOutcome();
    // The order the sort that has just arrived made, once; raises what the
    // sort raised.
    TStoreOrder TakeSortOutcome();

    // The quiet update watches folder and the files named (none: its
    // entries only), instead of what it watched.
    void Watch(const std::string& folder, std::optional<std::vector<std::string>> names);
    // The files of outcome that are watched one by one; none in a huge
    // folder (one inotify watch each), which is watched for its entries only.
    static std::optional<std::vector<std::string>> WatchedNames(const TStoredScan& outcome);
    bool WatchPending() const;

signals:
    void FirstRefreshDue();
    // The window wants a quiet refresh with its inputs as they are now.
    void QuietUpdateDue();
    // A scan has started (once per request that starts one).
    void ScanStarted();
    // The list is waited for (a waited scan or a sort), or no longer.
    void WaitingChanged(bool waiting);
    // How far the waited scan has got: files read, of files listed (0 while
    // the folder is being listed).
    void Progress(std::size_t read, std::size_t listed);
    // The scan has ended: the window applies TakeScanOutcome(), then runs
    // the arrival's Done.
    void ScanArrived(const TScanArrival& arrival);
    // The sort has ended: the window applies TakeSortOutcome().
    void SortArrived();

private:
    void StartScan(TRefreshReason reason, const TScanInputs& inputs);
    void ScanFinished();
    void SortShownList();
    void SortFinished();
    void SetWaiting(bool waiting);
    void ProgressDue();
    void QuietPeriodOver();

    std::function<std::shared_ptr<const TMisStore>()> shownStore_;
    std::function<bool()> held_;
    TRefreshState state_{TRefreshState::Idle};
    // A quiet update was asked for while a scan ran: it follows it.
    bool quietFollows_{false};
    // What the running scan is for: its reason and inputs (its Done stays
    // empty: done_ gathers the requests until a scan arrives).
    TScanArrival current_;
    std::vector<std::function<void(bool)>> done_;
    TSortKey sortKey_{TSortKey::FileName};
    // The order the rows on show are in (sortKey_ once a sort or a scan
    // started after the choice has ended).
    TSortKey shownKey_{TSortKey::FileName};
    bool waiting_{false};
    TBackgroundScan* scan_{};
    TBackgroundSort* sort_{};
    TFolderWatch* watch_{};
    QTimer* quiet_{};
    QTimer* progress_{};
};

} // namespace kmfm::ui
