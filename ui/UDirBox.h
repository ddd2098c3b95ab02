// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The Mission Directory Selection dialog: pick the mission directory by drive
// and folder; OK reports the folder (the main window takes it and refreshes
// its list at once, then this dialog closes).
#include "widgets/TForm.h"

#include <string>

class QLabel;
class QPushButton;

namespace kmfm::ui {

class TDirectoryListBox;
class TDriveComboBox;

class TfrmDirBox : public TForm {
    Q_OBJECT
public:
    explicit TfrmDirBox(QWidget* parent = nullptr);

    // Presets the directory list (the main window's change-directory button).
    // A folder that cannot be entered opens at the nearest enterable folder
    // above it, or the home folder, so the player can always pick a new one.
    // Raises only when not even the root can be listed.
    void SetDirectory(const std::string& path);

    QLabel* Label1{};
    TDirectoryListBox* dlbMisDir{};
    TDriveComboBox* dcbMisDir{};
    QPushButton* btnOK{};

signals:
    // OK: the folder shown, without a final separator except the root "/".
    void DirectoryChosen(const std::string& folder);

private:
    void btnOKClick();
};

} // namespace kmfm::ui
