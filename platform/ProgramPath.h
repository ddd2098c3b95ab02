// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The running program's own path and the small path helpers built on it.
#include <string>

namespace kmfm::platform {

inline constexpr char PathDelim = '/';

// The running executable's real path, links resolved.
std::string ProgramPath();

// Tests point the program at a temporary folder; empty restores the real path.
void SetProgramPathForTesting(const std::string& path);

// Folder part of a path, with its final separator ("/a/b/c.ini" -> "/a/b/").
std::string ExtractFilePath(const std::string& path);
// File name part of a path ("/a/b/c.ini" -> "c.ini").
std::string ExtractFileName(const std::string& path);
// Without its final separators ("/a/b//" -> "/a/b"); the root stays "/".
std::string ExcludeTrailingPathDelimiter(std::string path);
// Replaces (or adds) the extension of the last path component.
std::string ChangeFileExt(const std::string& path, const std::string& extension);
// The user's home folder, with no final separator: HOME when it is an
// absolute path, else the account's entry; "" when neither gives one.
std::string HomeDir();

} // namespace kmfm::platform
