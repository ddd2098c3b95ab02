// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The parts of an open command that a Wine prefix's registry holds
// ("\"C:\\Program Files\\Korvane\\korvane.exe\" \"%1\""), for running its
// program through a launcher that takes the program and its arguments apart.
#include <string>
#include <vector>

namespace kmfm::platform {

// The program the command runs: its first quoted part, else the text up to
// ".exe" (Windows reads an unquoted "C:\Program Files\x.exe %1" so), else
// its first word.
std::string WineCommandProgram(const std::string& command);

// The arguments after the program, split as Windows programs split their
// command line (blanks between, quotes group), with %1 and %L given
// windowsFile and %* nothing; windowsFile is added at the end when no
// argument takes it.
std::vector<std::string> WineCommandArguments(const std::string& command, const std::string& windowsFile);

// Arguments joined into one Windows command line, those with blanks (or
// empty) in quotes.
std::string WindowsCommandLine(const std::vector<std::string>& args);

} // namespace kmfm::platform
