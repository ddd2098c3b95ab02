// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Files whose opening waits until the test lets it go on: a folder on which a
// read blocks for exactly as long as a test wants, whatever thread opens the
// file. HeldFiles.cpp stands in for the C library's openat and must be linked
// into the test program itself (as a source of the executable, not from a
// library), so that the program's own calls reach it.
#include <string>

namespace kmfm::test {

// While it lives, opening a file of this name (the last part of the path, in
// any folder) waits. Released by Release() or at the end of its scope, so a
// failing test never leaves a thread waiting for ever.
class THeldFile {
public:
    explicit THeldFile(std::string name);
    ~THeldFile();
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

    void Release();
    // Threads waiting to open the file now.
    int Waiting() const;
};

} // namespace kmfm::test
