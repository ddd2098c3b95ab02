// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/TDriveComboBox.h"

#include "platform/Mounts.h"
#include "platform/WinePrefix.h"
#include "widgets/ErrorBox.h"
#include "widgets/TDirectoryListBox.h"

#include <QAbstractItemView>
#include <QFile>
#include <QSignalBlocker>

#include <algorithm>

namespace kmfm::ui {

using platform::MachineMounts;
using platform::MountOf;
using platform::TMount;

namespace {

QString DriveCaption(const TMount& mount)
{
    QString place = QFile::decodeName(QByteArray::fromStdString(mount.mountPoint));
    if (!mount.label.empty())
        return place + QStringLiteral("  [") + QString::fromStdString(mount.label) + QLatin1Char(']');
    if (!mount.fsType.empty())
        return place + QStringLiteral("  (") + QString::fromStdString(mount.fsType) + QLatin1Char(')');
    return place;
}

} // namespace

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox{parent}, source_{MachineMounts}
{
    setEditable(false);
    ReloadMounts();
    ConnectGuarded(this, &QComboBox::activated, this, &TDriveComboBox::ChooseDrive);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list)
{
    dirList_ = list;
    if (dirList_) {
        connect(dirList_, &TDirectoryListBox::DirectoryChanged, this, &TDriveComboBox::FollowList);
        FollowList();
    }
}

std::string TDriveComboBox::Drive() const
{
    const int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(mounts_.size()))
        return {};
    return mounts_[static_cast<std::size_t>(index)].mountPoint;
}

void TDriveComboBox::SetMountSourceForTesting(TMountSource source)
{
    source_ = source ? std::move(source) : TMountSource{MachineMounts};
    ReloadMounts();
    FollowList();
}

void TDriveComboBox::ReloadMounts()
{
    const QString shown = currentText();
    const QSignalBlocker quiet{this};
    mounts_ = source_();
    captions_.clear();
    for (const TMount& mount : mounts_)
        captions_ << DriveCaption(mount);
    // The player's own prefix is "Wine"; another one, met while browsing (one
    // that came with a download, say), is told by its place.
    const std::string playerPrefix = platform::PlayerWinePrefix();
    const std::string player =
        platform::IsWinePrefix(playerPrefix) ? platform::WinePrefixOf(playerPrefix) : std::string{};
    listPrefix_ = dirList_ ? platform::WinePrefixOf(dirList_->Directory()) : std::string{};
    if (!player.empty())
        AddWineDrives(playerPrefix, QStringLiteral("Wine"));
    if (!listPrefix_.empty() && listPrefix_ != player)
        AddWineDrives(listPrefix_,
                      QStringLiteral("Wine: ") + QFile::decodeName(QByteArray::fromStdString(listPrefix_)));
    clear();
    addItems(captions_);
    const int same = static_cast<int>(captions_.indexOf(shown));
    if (same >= 0)
        setCurrentIndex(same);
    else if (dirList_)
        setCurrentIndex(MountOf(mounts_, dirList_->Directory()));
}

void TDriveComboBox::AddWineDrives(const std::string& prefix, const QString& tag)
{
    for (const platform::TWineDrive& drive : platform::WineDrives(prefix)) {
        mounts_.push_back(TMount{drive.folder, {}, {}, {}});
        captions_ << QStringLiteral("%1: (%2)").arg(QLatin1Char(drive.letter)).arg(tag);
    }
}

void TDriveComboBox::ChooseDrive(int index)
{
    if (!dirList_ || index < 0 || index >= static_cast<int>(mounts_.size()))
        return;
    const std::string& place = mounts_[static_cast<std::size_t>(index)].mountPoint;
    const auto last = lastFolder_.find(place);
    dirList_->SetDirectory(last != lastFolder_.end() ? last->second : place);
}

void TDriveComboBox::FollowList()
{
    if (!dirList_)
        return;
    const std::string folder = dirList_->Directory();
    if (platform::WinePrefixOf(folder) != listPrefix_)
        ReloadMounts();
    const int index = MountOf(mounts_, folder);
    if (index < 0)
        return;
    lastFolder_[mounts_[static_cast<std::size_t>(index)].mountPoint] = folder;
    const QSignalBlocker quiet{this};
    setCurrentIndex(index);
}

void TDriveComboBox::showPopup()
{
    ReloadMounts();
    view()->setMinimumWidth(std::max(width(), view()->sizeHintForColumn(0) + 24));
    QComboBox::showPopup();
}

} // namespace kmfm::ui
