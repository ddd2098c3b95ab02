// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Starting a program without a shell: the arguments reach it byte for byte
// (a file name that is not UTF-8 included), and the program runs in a
// session of its own, so it outlives this one and its terminal.
#include <string>
#include <sys/types.h>
#include <vector>

namespace kmfm::platform {

struct TSpawnResult {
    pid_t Pid{-1};     // the started program; -1 when it could not be started
    std::string Error; // why not, in the system's words ("No such file or directory")
};

// Runs argv[0] (looked up on PATH when it holds no "/") with argv, the
// environment of this process plus setEnv ("NAME=value" each, replacing a
// variable of that name) and standard input from /dev/null. The program is
// this process's child, for the caller to reap (see Reaped); detached, an
// intermediate process is reaped at once and nothing is left to wait for.
TSpawnResult Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv, bool detached);

// How a child ended: its exit status, or the signal that ended it (a
// program killed by a signal has no status, and a status above 128 is no
// signal).
struct TChildEnd {
    bool Signalled{};
    int Code{}; // the exit status, or the signal's number
    bool Failed() const noexcept { return Signalled || Code != 0; }
};

// Whether the child pid has ended, reaping it, and how. A pid that is no
// child of this process (reaped elsewhere) counts as ended, with End
// unknown: Code -1.
bool Reaped(pid_t pid, TChildEnd& end);

} // namespace kmfm::platform
