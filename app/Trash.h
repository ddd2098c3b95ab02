#pragma once
// The player's trash: a file moved there can be restored from the desktop.
#include "platform/TrashFolders.h"

#include <optional>
#include <string>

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

} // namespace kmfm
