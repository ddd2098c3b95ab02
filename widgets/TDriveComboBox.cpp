#include "widgets/TDriveComboBox.h"

#include "platform/Mounts.h"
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
    const QString place = QFile::decodeName(QByteArray::fromStdString(mount.mountPoint));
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
    connect(this, &QComboBox::activated, this, [this](int index) { Guarded([this, index] { ChooseDrive(index); }); });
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
    const std::string shown = Drive();
    const QSignalBlocker quiet{this};
    mounts_ = source_();
    clear();
    for (const TMount& mount : mounts_)
        addItem(DriveCaption(mount));
    const auto same = std::find_if(mounts_.begin(), mounts_.end(),
                                   [&](const TMount& mount) { return mount.mountPoint == shown; });
    if (same != mounts_.end())
        setCurrentIndex(static_cast<int>(same - mounts_.begin()));
    else if (dirList_)
        setCurrentIndex(MountOf(mounts_, dirList_->Directory()));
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
