// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The questions the main window asks before it changes a file: a new name,
// and what to do with a file that no trash can take. Both block the window
// that asks until they are answered, and both can be answered with the
// keyboard alone (Enter for OK, Escape for Cancel or Keep).
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kmfm::ui {

inline constexpr const char* RenameDialogName = "dlgRename";
inline constexpr const char* NewNameEditName = "edtNewName";
inline constexpr const char* RenameErrorName = "lblRenameError";
inline constexpr const char* NoTrashBoxName = "msgNoTrash";

// Tries a typed name: nothing when it was taken, else why it was refused.
using TNameAttempt = std::function<std::optional<QString>(const QString& typed)>;

// Shows "Rename" with the name without its extension in an edit box, all of
// it selected, and the extension after it. OK (or Enter) hands the typed
// name to attempt; a refusal is shown beside the field and the dialog stays
// open with what was typed. OK is disabled while the field holds no name.
// True once a name was taken, false when the player cancels.
bool AskNewName(QWidget* parent, const QString& fileName, const QString& base, const QString& extension,
                const TNameAttempt& attempt);

// Says that the file cannot go to the trash and asks whether to delete it
// for good. True only for "Delete Permanently"; "Keep" is the default.
bool AskDeletePermanently(QWidget* parent, const QString& path);

} // namespace kmfm::ui
