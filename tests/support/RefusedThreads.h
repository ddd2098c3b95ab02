// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A system at its limit of threads, for as long as a test wants: the threads
// any code starts are refused once a number of them has been started.
// RefusedThreads.cpp stands in for the C library's pthread_create and must be
// linked into the test program itself (as a source of the executable, not
// from a library), so that the C++ library's calls reach it.

namespace kmfm::test {

// While it lives, the first `allowed` threads started are started; every
// other start fails as it does on a system out of threads (EAGAIN, which
// std::thread raises as std::system_error).
class TRefusedThreads {
public:
    explicit TRefusedThreads(int allowed);
    ~TRefusedThreads();
    TRefusedThreads(const TRefusedThreads&) = delete;
    TRefusedThreads& operator=(const TRefusedThreads&) = delete;

    // The starts refused so far.
    int Refused() const;
};

} // namespace kmfm::test
