// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Paths as a Wine prefix sees them: a Linux path through the prefix's drive
// letters, and back.
#include <string>

namespace kmfm::platform {

// The Windows path under which prefix sees the Linux path realPath (links
// already resolved): the drive whose folder holds it most closely, then the
// rest with backslashes ("C:\Program Files\Korvane\Mission\a.mis"). The part
// after the drive, with forward slashes, goes to partUnderDrive when given.
// "" when no drive of the prefix holds the path.
std::string WindowsPathIn(const std::string& prefix, const std::string& realPath,
                          std::string* partUnderDrive = nullptr);

// Where windowsPath ("C:\Program Files\...\sim.exe", or one that starts
// with %ProgramFiles%, %ProgramFiles(x86)%, %SystemRoot% or %windir% as an
// expandable registry value does) lies on disk for the prefix, each name
// matched without regard to ASCII case as Wine does. "" when its drive is not
// the prefix's or a name along it does not exist.
std::string LinuxPathIn(const std::string& prefix, const std::string& windowsPath);

} // namespace kmfm::platform
