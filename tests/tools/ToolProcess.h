// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Runs the built kmfm-list as a child process, with its standard output where
// a test wants it: a file to read back, a full device, closed, or a pipe that
// nobody reads.
#include <string>
#include <vector>

namespace kmfm::test {

enum class TStdout {
    Captured,   // a file, read back into TToolRun::Out
    FullDevice, // /dev/full
    Closed,     // no descriptor 1 at all, as after ">&-"
    BrokenPipe, // a pipe whose reading end is closed, SIGPIPE ignored
    Merged,     // the same file as standard error, read back into TToolRun::Err
};

struct TToolOptions {
    TStdout Stdout{TStdout::Captured};
    // When the tests run as root, the child gives root up for "nobody" first,
    // so that permission bits count. It then runs a copy of kmfm-list in a
    // temporary folder, since the build may lie where only root may enter.
    bool AsOrdinaryUser{false};
};

struct TToolRun {
    // The exit status; -1 when the child did not exit by itself (a timeout, a
    // signal), CannotDropRoot when it could not become an ordinary user or
    // no copy of the tool could be put where that user reaches it (Err says
    // which).
    int Status{-1};
    std::string Out;
    std::string Err;
};

inline constexpr int CannotDropRoot = 126;

// No shell in between: every argument reaches the tool as it is. A child
// still running after a few seconds is stopped, so a tool that blocks fails
// its test instead of hanging the suite.
TToolRun RunKmfmList(const std::vector<std::string>& args, const TToolOptions& options = {});

} // namespace kmfm::test
