// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The modes of kmfm-list that read files. Each returns the process exit status:
// 0 success; 1 some file, DIR or the output failed; 2 usage error, including
// a DIR that does not exist or is not a directory.
#include <string>
#include <vector>

namespace kmfm::tools {

// The prefix of every message on standard error.
inline constexpr const char* ProgramName = "kmfm-list";

inline constexpr int ExitOk = 0;
inline constexpr int ExitFileFailed = 1;
inline constexpr int ExitUsage = 2;

// kmfm-list --info [--json] FILE...   (args as given)
int RunInfo(const std::vector<std::string>& args);
// kmfm-list --route [--json | --svg] FILE...   (args as given)
int RunRoute(const std::vector<std::string>& args);
// kmfm-list --simulators [--json] [DIR]   (args as given)
int RunSimulators(const std::vector<std::string>& args);
// kmfm-list [--video] [--json] [--wing LIST] ... [DIR]
int RunListing(const std::vector<std::string>& args);
// The whole usage text, for --help.
const char* UsageText();
// The synopsis and a pointer to --help, for usage errors.
const char* ShortUsageText();

} // namespace kmfm::tools
