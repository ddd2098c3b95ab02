// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The list's order made on a thread of its own, so that choosing another
// order for half a million rows does not hold the window. The thread shares
// the store with the list, which may take another store meanwhile: the order
// then names the store it was made for.
#include "catalogue/SortOrder.h"

#include <QObject>

class QTimer;

#include <memory>
#include <vector>

namespace kmfm::ui {

struct TStoreOrder {
    std::shared_ptr<const TMisStore> Store;
    TSortKey Key{TSortKey::FileName};
    std::vector<uint32_t> Order; // SortedOrder(*Store, Key)
};

class TBackgroundSort : public QObject {
    Q_OBJECT
public:
    explicit TBackgroundSort(QObject* parent = nullptr);
    // Waits for the sorts still running: a sort does not stop halfway.
    ~TBackgroundSort() override;
    TBackgroundSort(const TBackgroundSort&) = delete;
    TBackgroundSort& operator=(const TBackgroundSort&) = delete;

    // Sorts store's entries by key. A sort still running is cancelled first:
    // its order never arrives. One that cannot start (no thread to be had)
    // finishes all the same, its error in TakeOutcome.
    void Start(std::shared_ptr<const TMisStore> store, TSortKey key);
    // Cancels the running sort, if any: no Finished for it.
    void Cancel();
    bool Running() const noexcept { return static_cast<bool>(current_); }

    // The order the sort that has just finished made; once. Raised errors
    // (out of memory) come back from here.
    TStoreOrder TakeOutcome();

signals:
    // The sort started last has ended (not emitted for a cancelled one).
    void Finished();

private:
    struct TRun;
    void Poll();

    QTimer* poll_{};
    std::shared_ptr<TRun> current_;
    std::shared_ptr<TRun> done_;
    // Cancelled sorts whose threads may still be running; each holds its
    // store until it is joined.
    std::vector<std::shared_ptr<TRun>> retired_;
};

} // namespace kmfm::ui
