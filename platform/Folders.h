// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Folders as the directory dialog walks them: the working directory, moving
// into a folder, and a folder's sub-folders.
#include <string>
#include <vector>

namespace kmfm::platform {

// The top of the folder tree, the one folder reported with a final separator.
inline constexpr const char* RootFolder = "/";

// The working directory, or "" when it cannot be told (it was removed).
std::string WorkingDirectory();

// Makes folder the working directory. A folder that is missing or no folder
// raises EInOutError PathNotFound naming it, one that may not be entered
// AccessDenied, anything else the error's own code.
void ChangeWorkingDirectory(const std::string& folder);

// The visible sub-folders of folder (links to folders count), in the order the
// mission list uses for file names (letter case aside). Raises like
// ChangeWorkingDirectory when the folder cannot be listed.
std::vector<std::string> ListSubFolders(const std::string& folder);

} // namespace kmfm::platform
