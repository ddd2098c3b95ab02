// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The player's trash: a file moved there can be restored from the desktop.
#include "platform/TrashFolders.h"

#include "platform/Errors.h"

#include <optional>
#include <string>
#include <vector>

namespace kmfm {

// Moves the file at path (a full path) to the freedesktop trash: the home
// trash, or the trash folder of the file's own file system. Gives back where
// the file and its record went (for putting it back), or nothing when no
// trash can take it (the caller then asks before anything else happens).
// Raises platform::EInOutError when the file is not there.
std::optional<platform::TTrashed> MoveToTrash(const std::string& path);

// Removes the file for good; raises platform::EInOutError naming the file
// and the system's reason when that fails.
void DeletePermanently(const std::string& path);

struct TDeleteOutcome {
    int Deleted{0};
    std::vector<std::string> Failures; // one text per file left, naming it
};

// Removes each file for good, going on past one that cannot be removed.
TDeleteOutcome DeletePermanently(const std::vector<std::string>& paths);

// What a ".trashinfo" record says: where the file was (decoded, absolute)
// and when it was trashed ("2027-01-05T01:30:08", local time, as written).
struct TTrashRecord {
    std::string Path;
    std::string DeletionDate;
};

// Reads the record at infoPath, a file in a trash's "info" folder; a
// relative Path= is taken from the top of the trash's file system. Raises
// platform::EInOutError naming the record when it cannot be read or is not
// a record (no "[Trash Info]" group, no Path=, a bad escape, a ".." step).
TTrashRecord ReadTrashRecord(const std::string& infoPath);

// A file that was not put back because another one has taken its name
// meanwhile; both stay: the trashed one in the trash, the other in its place.
class ENameTaken : public platform::Exception {
public:
    ENameTaken(std::string path, const std::string& heldBy);
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

// Undoes a MoveToTrash: moves the trashed file back to the place its record
// names, never over a file that is there now (raises ENameTaken), then
// removes the record. Gives back where the file is again. Raises
// platform::ERenameError when the move fails otherwise (the folder is gone),
// and the errors of ReadTrashRecord; the trash is left as it was then.
std::string RestoreFromTrash(const platform::TTrashed& trashed);

// Undoes a rename of from to to: the file at to gets its name from back,
// never over a file that has taken it meanwhile (raises ENameTaken).
void UndoRename(const std::string& from, const std::string& to);

} // namespace kmfm
