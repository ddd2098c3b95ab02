// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The drive selector: the machine's mounted file systems that a user would
// pick (the root, home, removable and network mounts), then the Wine drive
// letters of the player's prefix and of the prefix that holds the list's
// folder, linked to a folder list. Choosing one moves the list to the folder
// last opened on it in this run, or else to its mount point or drive folder.
#include "platform/Mounts.h"

#include <QComboBox>
#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kmfm::ui {

class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    using TMountSource = std::function<std::vector<platform::TMount>()>;

    explicit TDriveComboBox(QWidget* parent);

    // Links the selector to list: it follows the list's folder, and a choice
    // moves the list.
    void SetDirList(TDirectoryListBox* list);

    // The mount point or Wine drive folder of the entry shown.
    std::string Drive() const;

    // Reads the mounts and the Wine drives again (also done each time the
    // selector drops down, so a medium plugged in meanwhile appears, and when
    // the list enters or leaves a prefix).
    void ReloadMounts();

    // Tests give their own mounts (folders in a temporary tree).
    void SetMountSourceForTesting(TMountSource source);

    // What choosing entry index does; raises what the list raises.
    void ChooseDrive(int index);

protected:
    void showPopup() override;

private:
    void FollowList();

    void AddWineDrives(const std::string& prefix, const QString& tag);

    TMountSource source_{};
    // One per entry: the mounts, then the Wine drives as places of their own.
    std::vector<platform::TMount> mounts_{};
    QStringList captions_{};
    std::string listPrefix_{}; // the prefix that held the list's folder at the last reload
    std::map<std::string, std::string> lastFolder_{};
    TDirectoryListBox* dirList_{};
};

} // namespace kmfm::ui
