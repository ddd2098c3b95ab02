// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A folder list in one column: the path from the root down to the current
// folder, then the current folder's sub-folders. A single click highlights an
// entry, a double-click or Enter opens it. Every move also makes the folder
// the program's working directory.
#include "platform/Folders.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace kmfm::ui {

using platform::RootFolder;

// The absolute, lexically tidied form of a folder as the list holds it:
// relative names start at the working directory, "." and ".." are resolved,
// and there is no final separator except for the root "/".
std::string NormaliseFolder(const std::string& path);
// The folder above; the root is its own parent.
std::string ParentFolder(const std::string& folder);

class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 16;

    // Starts at the working directory (or the home folder, or the root, when
    // that cannot be listed).
    explicit TDirectoryListBox(QWidget* parent);

    // The current folder, without a final separator except the root "/".
    std::string Directory() const { return directory_; }

    // Moves to path and makes it the working directory. Ignores "", the
    // folder already current and a final separator. A folder that cannot be
    // entered or listed raises EInOutError naming it; the list then keeps its
    // folder and the working directory is put back.
    void SetDirectory(const std::string& path);

    // Lists the current folder again, for sub-folders made or removed since.
    // Raises like SetDirectory; the list is unchanged then.
    void Rescan();

    // What a double-click or Enter on row does (raises like SetDirectory).
    void OpenItem(int row);

    // The folder a row stands for.
    std::string ItemFolder(int row) const;

signals:
    // After every successful move.
    void DirectoryChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void MoveTo(const std::string& folder);
    void Build(const std::string& folder, const std::vector<std::string>& subFolders);

    std::string directory_{};
    std::vector<std::string> folders_{};
};

} // namespace kmfm::ui
