// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The kernel's watches: what a folder's watch reports with and without its
// files' attributes, the watches that cannot be added, a removed file's
// watch, a folder moved away and what arrives above it, and a wake-up sent
// before the wait.
#include "platform/Inotify.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;

long EventsOf(const std::vector<TInotify::TEvent>& events, int watch)
{
    return std::count_if(events.begin(), events.end(), [watch](const TInotify::TEvent& e) { return e.Watch == watch; });
}

TEST(Inotify, AFolderReportsItsFilesAttributesOnlyWhenAskedTo)
{
    const struct {
        TWatchEvents Events;
        long Reported; // a chmod of a file in it, then a new file
    } cases[] = {{TWatchEvents::FolderEntries, 1}, {TWatchEvents::FolderEntriesAndAttributes, 2}};
    for (const auto& c : cases) {
        const test::TTempDir temp;
        const std::string file = temp.Write("a.mis", "a");
        TInotify queue;
        const int watch = queue.Add(temp.Path().string(), c.Events);
        ASSERT_GE(watch, 0);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        temp.Write("b.mis", "b");
        // Both were queued when their calls returned: one wait reads them.
        EXPECT_EQ(EventsOf(queue.Wait(), watch), c.Reported) << static_cast<int>(c.Events);
    }
}

TEST(Inotify, WhatCannotBeWatchedIsMinusOneAndARemovedFileEndsItsWatch)
{
    const test::TTempDir temp;
    const std::string file = temp.Write("a.mis", "a");
    TInotify queue;
    EXPECT_EQ(queue.Add(temp.Dir() + "missing", TWatchEvents::FolderEntries), -1);
    EXPECT_EQ(queue.Add(file, TWatchEvents::FolderEntries), -1); // not a folder
    const int watch = queue.Add(file, TWatchEvents::File);
    ASSERT_GE(watch, 0);
    fs::remove(file);
    const std::vector<TInotify::TEvent> events = queue.Wait();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [watch](const TInotify::TEvent& e) { return e.Watch == watch && e.Ended; }));
}

// A folder renamed away says so on its own watch; the folder above it,
// watched for arrivals, tells of a folder made in it or moved into it.
TEST(Inotify, AFolderMovedAwaySaysSoAndArrivalsAreSeenFromAbove)
{
    const test::TTempDir temp;
    fs::create_directories(temp.Path() / "top/missions");
    fs::create_directory(temp.Path() / "elsewhere");
    TInotify queue;
    const int folder = queue.Add(temp.Dir() + "top/missions", TWatchEvents::FolderEntries);
    const int above = queue.Add(temp.Dir() + "top", TWatchEvents::Arrivals);
    ASSERT_GE(folder, 0);
    ASSERT_GE(above, 0);

    fs::rename(temp.Path() / "top/missions", temp.Path() / "elsewhere/missions");
    std::vector<TInotify::TEvent> events = queue.Wait();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [folder](const TInotify::TEvent& e) { return e.Watch == folder && e.Moved; }));
    EXPECT_EQ(EventsOf(events, above), 0); // a move out is no arrival

    fs::rename(temp.Path() / "elsewhere/missions", temp.Path() / "top/missions");
    fs::create_directory(temp.Path() / "top/other");
    events = queue.Wait();
    EXPECT_EQ(EventsOf(events, above), 2);
}

TEST(Inotify, AWakeUpSentBeforeTheWaitEndsItWithoutEvents)
{
    TInotify queue;
    queue.Wake();
    EXPECT_TRUE(queue.Wait().empty());

    TWakeUp wake;
    EXPECT_FALSE(wake.Take());
    wake.Send();
    wake.Send();
    EXPECT_TRUE(wake.Take());
    EXPECT_FALSE(wake.Take()); // both taken at once
}

} // namespace
} // namespace kmfm::platform
