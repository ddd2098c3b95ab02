// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What the player does to one file of the mission directory: rename it
// (keeping its extension, never over another file) and move it to the trash.
// Each refusal says which file and why, and leaves everything as it was.
#include "platform/Errors.h"

#include <string>

namespace kmfm {

// A change that was refused or failed; what() names the file and the reason.
class EFileActionError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The name without its extension ("Night Raid" of "Night Raid.mis"), and the
// extension with its dot (".mis"; empty when there is none).
std::string NameWithoutExtension(const std::string& fileName);
std::string ExtensionOf(const std::string& fileName);

// Renames dir + fileName (dir ends with a separator) to newBase followed by
// fileName's own extension and returns the new file name; the same name
// again changes nothing. Raises EFileActionError for an empty name, a "/", a
// NUL or another control character in it, a name that is taken (also by a file that appears during the
// rename), a file that is gone, or the system's refusal with its reason.
std::string RenameKeepingExtension(const std::string& dir, const std::string& fileName, const std::string& newBase);

} // namespace kmfm
