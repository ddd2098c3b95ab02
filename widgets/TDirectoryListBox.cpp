// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/TDirectoryListBox.h"

#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/ProgramPath.h"
#include "widgets/ErrorBox.h"
#include "widgets/OffThread.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>
#include <filesystem>

namespace kmfm::ui {

namespace fs = std::filesystem;
using platform::WorkingDirectory;

namespace {

constexpr int IndentPerLevel = 8;
constexpr int LevelRole = Qt::UserRole + 1;

enum class TFolderLook { Closed, Open, Current };

// 16 x 16 folder pictures, drawn here so the program carries no artwork of
// anyone else's.
QPixmap FolderPicture(TFolderLook look)
{
    QPixmap pixmap{16, 16};
    pixmap.fill(Qt::transparent);
    QPainter painter{&pixmap};
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor outline{0x80, 0x60, 0x10};
    const QColor back{0xE0, 0xB8, 0x40};
    const QColor front{0xF8, 0xDC, 0x78};
    painter.setPen(outline);

    // Back wall with its tab.
    painter.setBrush(back);
    painter.drawRect(1, 4, 12, 9);
    painter.drawRect(1, 2, 5, 2);

    if (look == TFolderLook::Current) {
        // A sheet sticking out: this is the folder in use.
        painter.setBrush(Qt::white);
        painter.setPen(QColor{0x70, 0x70, 0x70});
        painter.drawRect(4, 1, 8, 9);
        painter.setPen(QColor{0x30, 0x60, 0xC0});
        painter.drawLine(6, 3, 10, 3);
        painter.drawLine(6, 5, 10, 5);
        painter.setPen(outline);
    }

    if (look == TFolderLook::Closed) {
        painter.setBrush(front);
        painter.drawRect(1, 6, 12, 7);
    } else {
        QPainterPath flap;
        flap.moveTo(4, 7);
        flap.lineTo(15, 7);
        flap.lineTo(13, 13);
        flap.lineTo(1, 13);
        flap.closeSubpath();
        painter.setBrush(front);
        painter.drawPath(flap);
    }
    return pixmap;
}

// The same picture when highlighted: the style would tint it otherwise.
QIcon FolderIconFor(TFolderLook look)
{
    const QPixmap picture = FolderPicture(look);
    QIcon icon{picture};
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

const QIcon& FolderIcon(TFolderLook look)
{
    static const QIcon closed{FolderIconFor(TFolderLook::Closed)};
    static const QIcon open{FolderIconFor(TFolderLook::Open)};
    static const QIcon current{FolderIconFor(TFolderLook::Current)};
    switch (look) {
    case TFolderLook::Closed: return closed;
    case TFolderLook::Open: return open;
    case TFolderLook::Current: break;
    }
    return current;
}

// Indents each entry by its depth, as a tree drawn in one column, and keeps
// every row ItemHeight pixels high.
class TFolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shifted{option};
        shifted.rect.setLeft(option.rect.left() + index.data(LevelRole).toInt() * IndentPerLevel);
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        return {natural.width() + index.data(LevelRole).toInt() * IndentPerLevel, TDirectoryListBox::ItemHeight};
    }
};

void PutBackWorkingDirectory(const std::string& folder)
{
    if (folder.empty())
        return;
    try {
        platform::ChangeWorkingDirectory(folder);
    } catch (const platform::Exception&) {
        // Nothing better to go back to; the caller's error says what failed.
    }
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    return folder == RootFolder ? RootFolder + name : folder + platform::PathDelim + name;
}

QString DisplayName(const std::string& folder)
{
    if (folder == RootFolder)
        return QString::fromLatin1(RootFolder);
    return QFile::decodeName(QByteArray::fromStdString(fs::path{folder}.filename().string()));
}

} // namespace

std::string NormaliseFolder(const std::string& path)
{
    fs::path full{path};
    if (full.is_relative()) {
        const std::string base = WorkingDirectory();
        full = fs::path{base.empty() ? platform::HomeDir() : base} / full;
    }
    std::string text = full.lexically_normal().string();
    while (text.size() > 1 && text.back() == platform::PathDelim)
        text.pop_back();
    return text.empty() ? std::string{RootFolder} : text;
}

std::string ParentFolder(const std::string& folder)
{
    const std::string::size_type slash = folder.find_last_of(platform::PathDelim);
    if (slash == std::string::npos || slash == 0)
        return RootFolder;
    return folder.substr(0, slash);
}

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget{parent}
{
    setItemDelegate(new TFolderDelegate{this});
    setUniformItemSizes(true);
    setIconSize(QSize{16, 16});
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const std::string start = WorkingDirectory();
    for (const std::string& candidate : {start, platform::HomeDir(), std::string{RootFolder}}) {
        if (candidate.empty())
            continue;
        try {
            MoveTo(NormaliseFolder(candidate));
            return;
        } catch (const platform::Exception&) {
            // Try the next place; an empty list is the last resort.
        }
    }
}

void TDirectoryListBox::SetDirectory(const std::string& path)
{
    if (path.empty())
        return;
    const std::string folder = NormaliseFolder(path);
    if (folder == directory_)
        return;
    MoveTo(folder);
}

void TDirectoryListBox::Rescan()
{
    MoveTo(directory_);
}

void TDirectoryListBox::MoveTo(const std::string& folder)
{
    const std::string before = WorkingDirectory();
    platform::ChangeWorkingDirectory(folder);
    std::vector<std::string> subFolders;
    try {
        // A folder on a slow share takes its time: the dialog keeps painting.
        subFolders = WaitOffThread([&folder] { return platform::ListSubFolders(folder); });
    } catch (...) {
        PutBackWorkingDirectory(before);
        throw;
    }
    Build(folder, subFolders);
    emit DirectoryChanged();
}

void TDirectoryListBox::Build(const std::string& folder, const std::vector<std::string>& subFolders)
{
    directory_ = folder;
    folders_.clear();

    // The path from the root down to the folder itself.
    std::vector<std::string> path{folder};
    while (path.back() != RootFolder)
        path.push_back(ParentFolder(path.back()));
    std::reverse(path.begin(), path.end());

    clear();
    auto add = [this](const std::string& entry, int level, TFolderLook look) {
        auto* item = new QListWidgetItem{FolderIcon(look), DisplayName(entry), this};
        item->setData(LevelRole, level);
        item->setToolTip(QFile::decodeName(QByteArray::fromStdString(entry)));
        folders_.push_back(entry);
    };
    const int currentLevel = static_cast<int>(path.size()) - 1;
    for (int level = 0; level < currentLevel; ++level)
        add(path[static_cast<std::size_t>(level)], level, TFolderLook::Open);
    add(folder, currentLevel, TFolderLook::Current);
    for (const std::string& name : subFolders)
        add(JoinFolder(folder, name), currentLevel + 1, TFolderLook::Closed);

    setCurrentRow(currentLevel);
    // From the top, as far as the current folder allows.
    scrollToTop();
    scrollToItem(item(currentLevel));
}

std::string TDirectoryListBox::ItemFolder(int row) const
{
    if (row < 0 || row >= static_cast<int>(folders_.size()))
        return {};
    return folders_[static_cast<std::size_t>(row)];
}

void TDirectoryListBox::OpenItem(int row)
{
    const std::string folder = ItemFolder(row);
    if (!folder.empty())
        SetDirectory(folder);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const int row = currentRow();
        Guarded(this, [this, row] { OpenItem(row); });
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        const int row = index.row();
        Guarded(this, [this, row] { OpenItem(row); });
    }
    event->accept();
}

} // namespace kmfm::ui
