// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The catalogue grid's model: the one store of the last refresh's entries,
// read directly for the texts and the pictures of every row.
#include "catalogue/MisStore.h"

#include <QAbstractTableModel>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kmfm::ui {

inline constexpr int MisListColumns = 8;
inline constexpr int TimeColumn = 0;
inline constexpr int SideColumn = 3;
// Rows the grid shows, without text, until its first refresh.
inline constexpr int InitialGridRows = 12;

// The pictures drawn into the grid, unscaled and as they are.
struct TGridPictures {
    std::array<QPixmap, 8> Time{}; // TimeIcons: clear 0..3, cloudy 4..7
    std::array<QPixmap, 5> Side{}; // SideIcons: side codes 0..4
};

class TMisListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // pictures must outlive the model; they may be loaded later.
    TMisListModel(const TGridPictures& pictures, QObject* parent);

    // The refresh: the scan's store becomes the model's (taken over, not
    // copied), one row each; row r shows entry order[r] (an empty order: the
    // store's own).
    void SetRows(TMisStore entries, std::vector<uint32_t> order = {});
    // Another order of the same entries.
    void SetOrder(std::vector<uint32_t> order);
    const TMisStore& Store() const noexcept { return *entries_; }
    // The store, for a thread that reads it while the model may take another.
    std::shared_ptr<const TMisStore> SharedStore() const noexcept { return entries_; }
    // The rows the last refresh filled, and the entry each shows.
    std::size_t size() const noexcept { return entries_->size(); }
    TMisView operator[](std::size_t row) const noexcept { return (*entries_)[EntryIndex(row)]; }
    // The place in the store of the entry row shows (row < size()), and the
    // row that shows the entry at place entry (none outside the store).
    std::size_t EntryIndex(std::size_t row) const noexcept { return order_.empty() ? row : order_[row]; }
    // Row r shows entry Order()[r]; empty: the store's own order.
    const std::vector<uint32_t>& Order() const noexcept { return order_; }
    // The row of every entry of a non-empty order (made when first asked
    // for, kept until the rows change).
    const std::vector<uint32_t>& RowsOfEntries() const;
    std::optional<int> RowOfEntry(std::size_t entry) const noexcept;
    // The entry a row shows, none outside the rows. The rows before the
    // first refresh show an empty entry (no texts, the pictures of its zero
    // codes).
    std::optional<TMisView> EntryAt(int row) const noexcept;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the texts; DecorationRole: the time picture (column 0) and
    // the side picture (column 3). AccessibleTextRole, what a screen reader
    // says: the words a picture stands for ("Night, cloudy", "Russia"), and
    // for the title cell (the one the grid keeps current) the whole row.
    QVariant data(const QModelIndex& index, int role) const override;
    // The columns' names, for screen readers (the headers are not shown).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of one cell, as shown.
    static QString CellText(const TMisView& entry, int column);
    // What a cell says to a screen reader.
    static QString CellSpeech(const TMisView& entry, int column);
    // The picture of a picture cell, null when there is none for the code.
    QPixmap CellPicture(const TMisView& entry, int column) const;

private:
    const TGridPictures& pictures_;
    int rows_{InitialGridRows};
    std::shared_ptr<const TMisStore> entries_;
    std::vector<uint32_t> order_{};
    mutable std::vector<uint32_t> rowsOfEntries_{};
};

} // namespace kmfm::ui
