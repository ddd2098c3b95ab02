// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// A thread with a descriptor table of its own: it keeps only the descriptor
// it asked for, and holds no copy that keeps another thread's file open.
#include "platform/ThreadFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kmfm::platform {
namespace {

bool Open(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(ThreadFiles, AThreadOfItsOwnKeepsOnlyWhatItAskedForAndHoldsNothingOpen)
{
    int kept[2];
    int other[2];
    ASSERT_EQ(::pipe2(kept, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(other, O_CLOEXEC), 0);
    bool own = false;
    bool keptOpen = false;
    bool otherOpen = true;
    bool standardOpen = false;
    std::atomic<int> readFromKept{0};
    std::atomic<bool> letGo{false};
    std::thread thread{[&] {
        own = UseOwnDescriptorTable(kept[0]);
        keptOpen = Open(kept[0]);
        otherOpen = Open(other[1]);
        standardOpen = Open(2);
        // The kept descriptor is the same file: what the other thread
        // writes arrives here.
        char byte = 0;
        if (::read(kept[0], &byte, 1) == 1)
            readFromKept = byte;
        else
            readFromKept = -1;
        // Stays alive until told, with its table, while the write end of
        // "other" is closed by its owner. (Not told through a descriptor:
        // the thread has none but the one it kept.)
        while (!letGo)
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }};
    const char byte = 42;
    ASSERT_EQ(::write(kept[1], &byte, 1), 1);
    // The thread is past its checks once it has read the byte.
    for (int i = 0; i < 500 && readFromKept == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    ::close(other[1]);
    // No copy in the thread's table keeps the write end open: the reader sees
    // the end at once, while the thread still lives.
    pollfd end{other[0], POLLIN, 0};
    const int ready = ::poll(&end, 1, 2000);
    char dummy = 0;
    const ssize_t got = ready == 1 ? ::read(other[0], &dummy, 1) : -1;
    letGo = true;
    thread.join();
    for (const int fd : {kept[0], kept[1], other[0]})
        ::close(fd);
    if (!own)
        GTEST_SKIP() << "this system (or this build) cannot give a thread a table of its own";
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(readFromKept.load(), 42);
    EXPECT_FALSE(otherOpen);
    EXPECT_TRUE(standardOpen);
    EXPECT_EQ(got, 0) << "the write end stayed open for the thread";
}

} // namespace
} // namespace kmfm::platform
