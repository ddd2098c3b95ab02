#pragma once
// The texts of the catalogue grid: what the last refresh wrote into its rows.
// The picture columns are not stored here; the grid paints them from MisTable
// itself, for every row it shows.
#include "catalogue/Catalogue.h"

#include <QAbstractTableModel>

#include <vector>

namespace kmfm::ui {

inline constexpr int MisListColumns = 8;
inline constexpr int TimeColumn = 0;
inline constexpr int SideColumn = 3;
// Rows the grid shows, without text, until its first refresh.
inline constexpr int InitialGridRows = 12;

class TMisListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TMisListModel(QObject* parent);

    // The refresh: one row per entry, texts copied from them.
    void SetRows(std::vector<TMisInfo> entries);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The text of one cell, as shown.
    static QString CellText(const TMisInfo& entry, int column);

private:
    int rows_{InitialGridRows};
    std::vector<TMisInfo> texts_{};
};

} // namespace kmfm::ui
