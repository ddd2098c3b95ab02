// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/MisListModel.h"

#include "mission/CodeTables.h"
#include "mission/Text1252.h"

#include <QFile>

#include <algorithm>

namespace kmfm::ui {

namespace {
constexpr int MaxSideCode = 4;
constexpr int CloudyOffset = 4;
constexpr int TitleColumn = 1;

// The captions of the details panel and of the filter for the same facts.
constexpr std::array<const char*, MisListColumns> ColumnNames{"Time of Day", "Mission Title", "Wing Size",
                                                              "Side",        "Mission Type",  "Flight Time",
                                                              "Filename",    "Mission Class"};
} // namespace

TMisListModel::TMisListModel(const TGridPictures& pictures, QObject* parent)
    : QAbstractTableModel{parent}, pictures_{pictures}, entries_{std::make_shared<const TMisStore>()}
{
}

void TMisListModel::SetRows(TMisStore entries, std::vector<uint32_t> order)
{
    beginResetModel();
    entries_ = std::make_shared<const TMisStore>(std::move(entries));
    order_ = std::move(order);
    rowsOfEntries_.clear();
    rows_ = static_cast<int>(entries_->size());
    endResetModel();
}

void TMisListModel::SetOrder(std::vector<uint32_t> order)
{
    beginResetModel();
    order_ = std::move(order);
    rowsOfEntries_.clear();
    endResetModel();
}

const std::vector<uint32_t>& TMisListModel::RowsOfEntries() const
{
    if (rowsOfEntries_.size() != order_.size()) {
        rowsOfEntries_.assign(order_.size(), 0);
        for (std::size_t r = 0; r < order_.size(); ++r)
            rowsOfEntries_[order_[r]] = static_cast<uint32_t>(r);
    }
    return rowsOfEntries_;
}

std::optional<TMisView> TMisListModel::EntryAt(int row) const noexcept
{
    if (row < 0 || row >= rows_)
        return std::nullopt;
    const auto i = static_cast<std::size_t>(row);
    return i < entries_->size() ? (*this)[i] : TMisView{};
}

std::optional<int> TMisListModel::RowOfEntry(std::size_t entry) const noexcept
{
    if (entry >= entries_->size())
        return std::nullopt;
    if (order_.empty())
        return static_cast<int>(entry);
    const auto at = std::find(order_.begin(), order_.end(), entry);
    return static_cast<int>(at - order_.begin());
}

int TMisListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TMisListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : MisListColumns;
}

QString TMisListModel::CellText(const TMisView& entry, int column)
{
    const auto text1252 = [](std::string_view bytes) { return QString::fromUtf8(Win1252ToUtf8(bytes)); };
    switch (column) {
    case 1: return text1252(entry.MisName);
    case 2: return QString::number(entry.WingSize);
    case 4: return text1252(entry.MisType);
    case 5: return QString::number(entry.FTime) + QStringLiteral("min");
    case 6:
        // Names come from the directory listing, in the file system's encoding.
        return QFile::decodeName(QByteArray{entry.FileName.data(), static_cast<qsizetype>(entry.FileName.size())});
    case 7: return text1252(entry.MisClass);
    default: return {};
    }
}

QString TMisListModel::CellSpeech(const TMisView& entry, int column)
{
    switch (column) {
    case TimeColumn:
        return QString::fromStdString(TimeOfDayToStr(entry.TimeOfDay) + ", ") +
               QString::fromStdString(WeatherToStr(entry.Cloudy)).toLower();
    case SideColumn: return QString::fromStdString(SideToStr(entry.Side));
    case TitleColumn: {
        // The title, then the other columns by their names.
        QString row = CellText(entry, TitleColumn);
        for (int c = 0; c < MisListColumns; ++c) {
            if (c != TitleColumn)
                row += QStringLiteral(". %1: %2")
                           .arg(QString::fromLatin1(ColumnNames[static_cast<std::size_t>(c)]), CellSpeech(entry, c));
        }
        return row;
    }
    default: return CellText(entry, column);
    }
}

QPixmap TMisListModel::CellPicture(const TMisView& entry, int column) const
{
    if (column == TimeColumn) {
        const int i = entry.TimeOfDay + (entry.Cloudy == 1 ? CloudyOffset : 0);
        if (i >= 0 && i < static_cast<int>(pictures_.Time.size()))
            return pictures_.Time[static_cast<std::size_t>(i)];
    } else if (column == SideColumn && entry.Side <= MaxSideCode) {
        return pictures_.Side[entry.Side];
    }
    return {};
}

QVariant TMisListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const std::optional<TMisView> entry = EntryAt(index.row());
    if (!entry)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole)
        return row < entries_->size() ? CellText(*entry, index.column()) : QString{};
    if (role == Qt::AccessibleTextRole)
        return row < entries_->size() || index.column() == TimeColumn || index.column() == SideColumn
                   ? CellSpeech(*entry, index.column())
                   : QString{};
    if (role == Qt::DecorationRole && (index.column() == TimeColumn || index.column() == SideColumn)) {
        const QPixmap picture = CellPicture(*entry, index.column());
        return picture.isNull() ? QVariant{} : QVariant{picture};
    }
    return {};
}

QVariant TMisListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < MisListColumns)
        return QString::fromLatin1(ColumnNames[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kmfm::ui
