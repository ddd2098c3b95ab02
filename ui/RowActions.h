// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The row menu's actions on one listed file: open its folder, copy its path,
// rename it, move it to the trash. Each is given the file it acts on; the
// window refreshes after them and selects what they name.
#include <optional>
#include <string>

class QWidget;

namespace kmfm::ui {

// The desktop's file manager opens at path's folder, the file selected.
void OpenContainingFolder(const std::string& path);
// The clipboard holds path as a file's address and as text.
void CopyPathToClipboard(const std::string& path);
// Asks for a new name of fileName in folder (the extension kept) and renames
// it; a refused name is said beside the field and the dialog stays open.
// The new name, or nothing when the player cancelled or kept the name.
std::optional<std::string> AskAndRename(QWidget* parent, const std::string& folder, const std::string& fileName);
// Moves path to the trash; where no trash takes it, asks before deleting it.
// False when the player kept the file.
bool TrashOrDelete(QWidget* parent, const std::string& path);

} // namespace kmfm::ui
