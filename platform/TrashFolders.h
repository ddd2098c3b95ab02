// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The desktop's trash folders, as the freedesktop trash layout has them: the
// home trash for files on the home's file system, and a trash at the top of
// every other file system. A trash someone else could have planted (a link,
// a folder of another user's, one without the sticky bit where it is shared)
// is passed over, and nothing is made inside it.
#include <optional>
#include <string>
#include <sys/types.h>

namespace kmfm::platform {

// Where a trashed file went: enough to put it back.
struct TTrashed {
    std::string InfoPath;    // its ".trashinfo" record
    std::string TrashedPath; // the file itself, in the trash's "files"
};

struct TTrashPlaces {
    std::string DataHome; // $XDG_DATA_HOME: the home trash is DataHome/Trash
    uid_t User;           // whose trash: .Trash/<User>, .Trash-<User>
};

// Moves the file at path (absolute; a link is moved, not what it leads to)
// into the trash of its file system: the record first, made so that it never
// replaces another, then the file renamed in beside it, both undone when the
// rename fails. Empty when no trash can take it. Raises EInOutError naming
// the file when it is not there.
std::optional<TTrashed> MoveToTrashFolder(const std::string& path, const TTrashPlaces& places);

// "Path=" of a record: the bytes escaped as in URLs, "/" kept.
std::string TrashInfoPath(const std::string& path);

} // namespace kmfm::platform
