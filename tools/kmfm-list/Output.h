// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Standard output that remembers why it failed. A script reading kmfm-list's
// output must not take a cut-off listing for a whole one, so every mode ends
// with FinishOutput, which turns a lost write into a failure with a message.
#include <string>
#include <string_view>

namespace kmfm::tools {

// Writes text to standard output. Keeps the reason of the first failure.
void Print(std::string_view text);

// Sends what is buffered on, before a message on standard error.
void FlushOutput();

// True once a write to standard output has failed: nothing printed after that
// reaches the reader, so a long run may as well stop.
bool OutputLost();

// "kmfm-list: <message>" on standard error. The message names files and
// options as the player typed or downloaded them, so its control characters
// are shown as blanks.
void PrintError(const std::string& message);

// PrintError(problem) and the short usage; returns ExitUsage.
int UsageError(const std::string& problem);

// Flushes and closes standard output. When any write failed, prints
// "kmfm-list: write error: <reason>" on standard error and returns
// ExitFileFailed; otherwise returns status unchanged.
int FinishOutput(int status);

} // namespace kmfm::tools
