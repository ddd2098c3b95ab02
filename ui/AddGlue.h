// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What the main window needs to add files: the files a drop carries, the
// check that the mission directory takes them, the file dialog.
#include <QString>

#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace kmfm::ui {

// The paths of a drop, when every one of its addresses is a local file;
// none otherwise.
std::vector<std::string> LocalFiles(const QMimeData* data);
// Raises, naming folder and what to do instead, when no mission can be added
// to it: the installed program's own folder, or one that cannot be written.
void CheckAddTarget(const std::string& folder);
// "Add Missions...": missions, recordings and archives chosen in a file
// dialog opened at folder (the home folder when empty); folder becomes the
// one they were chosen in. None when cancelled.
std::vector<std::string> ChooseFilesToAdd(QWidget* parent, QString& folder);

} // namespace kmfm::ui
