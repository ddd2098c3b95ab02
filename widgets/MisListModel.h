#pragma once
// The catalogue grid's model: the one store of the last refresh's entries,
// read directly for the texts and the pictures of every row.
#include "catalogue/Catalogue.h"

#include <QAbstractTableModel>
#include <QPixmap>

#include <array>

namespace kmfm::ui {

inline constexpr int MisListColumns = 8;
inline constexpr int TimeColumn = 0;
inline constexpr int SideColumn = 3;
// Rows the grid shows, without text, until its first refresh.
inline constexpr int InitialGridRows = 12;

// The pictures drawn into the grid, already with their key colour transparent.
struct TGridPictures {
    std::array<QPixmap, 8> Time{}; // TimeIcons: clear 0..3, cloudy 4..7
    std::array<QPixmap, 5> Side{}; // SideIcons: side codes 0..4
};

class TMisListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // pictures must outlive the model; they may be loaded later.
    TMisListModel(const TGridPictures& pictures, QObject* parent);

    // The refresh: the entries become the store, one row each (taken over,
    // not copied).
    void SetRows(TMisEntries entries);
    const TMisEntries& Entries() const noexcept { return entries_; }
    // The entry a row shows, nullptr outside the rows. The rows before the
    // first refresh show an empty entry (no texts, the pictures of its zero
    // codes).
    const TMisInfo* EntryAt(int row) const noexcept;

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
    static QString CellText(const TMisInfo& entry, int column);
    // What a cell says to a screen reader.
    static QString CellSpeech(const TMisInfo& entry, int column);
    // The picture of a picture cell, null when there is none for the code.
    QPixmap CellPicture(const TMisInfo& entry, int column) const;

private:
    const TGridPictures& pictures_;
    int rows_{InitialGridRows};
    TMisEntries entries_{};
};

} // namespace kmfm::ui
