// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A descriptor table of one thread's own.

namespace kmfm::platform {

// Gives the calling thread a descriptor table of its own for the rest of its
// life, holding only the standard three and keep (-1 for none). The threads
// of a process that open and close files at once otherwise queue for the one
// lock of the table they share: reading a warm folder with 15 threads spent
// most of its time there, and with tables of their own the same threads read
// it four times as fast.
//
// Only for a thread that opens and closes its own files: it sees no other
// descriptor, neither those open now nor those another thread opens later.
// The table starts as a copy of the process's and the copies are closed at
// once, so that no file stays open for this thread after its owner closes it
// (a pipe's reader waiting for its end, a lock). False when the system cannot
// do it; the thread then goes on sharing the process's table.
bool UseOwnDescriptorTable(int keep) noexcept;

} // namespace kmfm::platform
