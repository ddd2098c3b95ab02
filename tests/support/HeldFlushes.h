// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Flushes that wait until the test lets them go on: every fsync and syncfs of the
// program, on any thread, waits while a THeldFlushes lives and has not been
// released. HeldFlushes.cpp stands in for the C library's fsync and must be
// linked into the test program itself (as a source of the executable, not
// from a library), so that the program's own calls reach it.

namespace kmfm::test {

class THeldFlushes {
public:
    THeldFlushes();
    // Releases them, so a failing test never leaves a thread waiting.
    ~THeldFlushes();
    THeldFlushes(const THeldFlushes&) = delete;
    THeldFlushes& operator=(const THeldFlushes&) = delete;

    void Release();
    // Flushes waiting now.
    int Waiting() const;
};

} // namespace kmfm::test
