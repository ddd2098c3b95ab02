// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A directory scan on a thread of its own, so that the window keeps painting
// and answering while the files are read. Its inputs are copied when it
// starts; its outcome is handed over on the thread that owns this object, in
// one piece, when Finished is emitted, its rows already in the list's order.
#include "catalogue/SortOrder.h"
#include "catalogue/StoredScan.h"

#include <QObject>

class QTimer;

#include <memory>
#include <string>
#include <vector>

namespace kmfm::ui {

// What a scan hands over: the store in the listing's order, and the rows'
// order over it (SortedOrder(Scan.Entries, Key)), so the list can take both in
// one step without sorting on the user-interface thread.
struct TSortedScan {
    TStoredScan Scan;
    TSortKey Key{TSortKey::FileName};
    std::vector<uint32_t> Order;
};

class TBackgroundScan : public QObject {
    Q_OBJECT
public:
    explicit TBackgroundScan(QObject* parent = nullptr);
    // Cancels what still runs and waits for it (the threads stop after the
    // files they are reading).
    ~TBackgroundScan() override;
    TBackgroundScan(const TBackgroundScan&) = delete;
    TBackgroundScan& operator=(const TBackgroundScan&) = delete;

    // Starts a scan with readers of its own. A scan still running is
    // cancelled first: its outcome never arrives. The entries of shown, the
    // list the outcome will replace, lend their texts to the new ones that
    // are the same (shown may go meanwhile). One that cannot start (no
    // thread to be had) finishes all the same, its error in TakeOutcome.
    // The rows are sorted by sortKey, or by the key SortBy gives meanwhile.
    void Start(std::string directory, TFileKind kind, const TFilterSettings& filter, TSortKey sortKey,
               unsigned threads = DefaultScanThreads(), const TMisStore* shown = nullptr);
    // Another order for the running scan's rows: its outcome arrives in the
    // order asked for last (a sort in the order before is done again).
    void SortBy(TSortKey key) noexcept;
    // Cancels the running scan, if any: no Finished for it.
    void Cancel();
    bool Running() const noexcept { return static_cast<bool>(current_); }

    // Progress of the running scan: files read, of files listed (0 of 0
    // while the folder is being listed, and when nothing runs).
    std::size_t Read() const noexcept;
    std::size_t Listed() const noexcept;

    // The outcome of the scan that has just finished; once.
    TSortedScan TakeOutcome();

signals:
    // The scan started last has ended (not emitted for a cancelled one).
    // Raised errors (out of memory) come back from TakeOutcome.
    void Finished();

private:
    struct TRun;
    void Poll();
    void RunEnded(const std::shared_ptr<TRun>& run);
    void SortAgain(TRun& run);
    void Retire(std::shared_ptr<TRun> run);

    QTimer* poll_{};
    std::shared_ptr<TRun> current_;
    std::shared_ptr<TRun> done_;
    // Cancelled runs whose threads may still be finishing their files.
    std::vector<std::shared_ptr<TRun>> retired_;
};

} // namespace kmfm::ui
