#include "widgets/MisListModel.h"

#include "mission/Text1252.h"

#include <QFile>

namespace kmfm::ui {

TMisListModel::TMisListModel(QObject* parent) : QAbstractTableModel{parent} {}

void TMisListModel::SetRows(std::vector<TMisInfo> entries)
{
    beginResetModel();
    texts_ = std::move(entries);
    rows_ = static_cast<int>(texts_.size());
    endResetModel();
}

int TMisListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TMisListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : MisListColumns;
}

QString TMisListModel::CellText(const TMisInfo& entry, int column)
{
    const auto text1252 = [](const std::string& bytes) { return QString::fromUtf8(Win1252ToUtf8(bytes)); };
    switch (column) {
    case 1: return text1252(entry.MisName);
    case 2: return QString::number(entry.WingSize);
    case 4: return text1252(entry.MisType);
    case 5: return QString::number(entry.FTime) + QStringLiteral("min");
    case 6:
        // Names come from the directory listing, in the file system's encoding.
        return QFile::decodeName(QByteArray::fromStdString(entry.FileName));
    case 7: return text1252(entry.MisClass);
    default: return {};
    }
}

QVariant TMisListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= texts_.size())
        return QString{};
    return CellText(texts_[row], index.column());
}

} // namespace kmfm::ui
