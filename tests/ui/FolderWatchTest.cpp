// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The folder watch on its own thread: a watch replaced while its add still
// runs, the window closed during an add, a folder that cannot be watched yet.
// The watching thread is held inside an add by the hook, so each race is
// played in one order, every time.
#include "ui/FolderWatch.h"
#include "tests/support/TempDir.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <semaphore>
#include <stop_token>
#include <string>
#include <vector>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;

// Far beyond what a watch on a small folder takes; a miss fails the test.
constexpr int ReportedWithinMs = 10000;

// Holds the watching thread in the add of each folder until let go, or until
// the watch is destroyed; records the folders whose add began.
class THeldAdds {
public:
    ui::TFolderWatch::TBeforeAdd Hook()
    {
        return [this](const std::string& folder, std::stop_token stop) {
            {
                const std::lock_guard lock{mutex_};
                begun_.push_back(folder);
            }
            entered_.release();
            const std::stop_callback leave{stop, [this] { go_.release(); }};
            go_.acquire();
        };
    }
    // Until an add has begun on the watching thread.
    void WaitForAdd() { entered_.acquire(); }
    void LetGo() { go_.release(); }
    std::vector<std::string> Begun() const
    {
        const std::lock_guard lock{mutex_};
        return begun_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> begun_;
    std::counting_semaphore<> entered_{0};
    std::counting_semaphore<> go_{0};
};

class FolderWatchTest : public testing::Test {
protected:
    std::string MakeFolder(const std::string& name) const
    {
        fs::create_directories(temp_.Path() / name);
        return (temp_.Path() / name).string();
    }
    static void Touch(const std::string& folder, const std::string& name)
    {
        std::ofstream{folder + "/" + name} << "new";
    }
    static bool WaitFor(QSignalSpy& spy) { return !spy.isEmpty() || spy.wait(ReportedWithinMs); }
    TTempDir temp_;
};

TEST_F(FolderWatchTest, AWatchAskedForWhileAnOlderOneIsBeingAddedIsTheOneLeft)
{
    const std::string a = MakeFolder("a");
    const std::string b = MakeFolder("b");
    THeldAdds adds;
    ui::TFolderWatch watch{nullptr, adds.Hook()};
    QSignalSpy settled{&watch, &ui::TFolderWatch::Settled};
    QSignalSpy changed{&watch, &ui::TFolderWatch::Changed};

    watch.Watch(a + "/", std::nullopt);
    adds.WaitForAdd();
    // The player chose another folder while the first add runs; then the
    // first add ends.
    watch.Watch(b + "/", std::nullopt); // watched for its entries only, as a huge folder is
    EXPECT_TRUE(watch.Pending());
    adds.LetGo();
    adds.WaitForAdd();
    adds.LetGo();
    ASSERT_TRUE(WaitFor(settled));
    EXPECT_FALSE(watch.Pending());
    EXPECT_EQ(adds.Begun(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(watch.Watched().Folders, std::vector<std::string>{b});
    EXPECT_EQ(watch.Watched().Files, 0U);

    Touch(b, "b.mis");
    ASSERT_TRUE(WaitFor(changed));
}

TEST_F(FolderWatchTest, RequestsAskedForDuringAnAddAreCarriedOutAsTheNewestAlone)
{
    const std::string a = MakeFolder("a");
    const std::string b = MakeFolder("b");
    const std::string c = MakeFolder("c");
    Touch(c, "c1.mis");
    Touch(c, "c2.mis");
    THeldAdds adds;
    ui::TFolderWatch watch{nullptr, adds.Hook()};
    QSignalSpy settled{&watch, &ui::TFolderWatch::Settled};

    watch.Watch(a, std::nullopt);
    adds.WaitForAdd();
    watch.Watch(b, std::nullopt);
    watch.Watch(c, std::vector<std::string>{"c1.mis", "c2.mis"});
    adds.LetGo();
    adds.WaitForAdd();
    adds.LetGo();
    ASSERT_TRUE(WaitFor(settled));
    // b was replaced before its turn came: never added.
    EXPECT_EQ(adds.Begun(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(watch.Watched().Folders, std::vector<std::string>{c});
    EXPECT_EQ(watch.Watched().Files, 2U);
    EXPECT_EQ(settled.count(), 1);
}

TEST_F(FolderWatchTest, DestroyedDuringAnAddItEndsWithoutTheRequestsWaitingBehind)
{
    const std::string a = MakeFolder("a");
    const std::string b = MakeFolder("b");
    THeldAdds adds;
    {
        ui::TFolderWatch watch{nullptr, adds.Hook()};
        watch.Watch(a, std::nullopt);
        adds.WaitForAdd();
        watch.Watch(b, std::nullopt);
        // Exit: the add that runs ends (here, as the stop lets the hook go),
        // the one waiting is dropped, and the thread is joined.
    }
    EXPECT_EQ(adds.Begun(), std::vector<std::string>{a});
}

TEST_F(FolderWatchTest, DestroyedAtOnceAfterItStartsItNeverHangs)
{
    // Whether the thread is still starting, waiting or adding when the stop
    // comes: each order ends.
    const std::string a = MakeFolder("a");
    for (int i = 0; i < 50; ++i) {
        ui::TFolderWatch watch;
        if (i % 2 == 0)
            watch.Watch(a, std::nullopt);
    }
}

TEST_F(FolderWatchTest, AFolderThatCannotBeWatchedIsTriedAgainWhenAskedForAgain)
{
    const std::string later = (temp_.Path() / "later").string();
    ui::TFolderWatch watch;
    QSignalSpy settled{&watch, &ui::TFolderWatch::Settled};
    QSignalSpy changed{&watch, &ui::TFolderWatch::Changed};
    watch.Watch(later + "/", std::vector<std::string>{"x.mis"});
    ASSERT_TRUE(WaitFor(settled));
    EXPECT_TRUE(watch.Watched().Folders.empty());
    EXPECT_EQ(watch.Watched().Files, 0U);

    MakeFolder("later");
    Touch(later, "x.mis");
    settled.clear();
    watch.Watch(later + "/", std::vector<std::string>{"x.mis"});
    ASSERT_TRUE(WaitFor(settled));
    EXPECT_EQ(watch.Watched().Folders, std::vector<std::string>{later});
    EXPECT_EQ(watch.Watched().Files, 1U);
    // Written in place: seen through the file's own watch.
    std::ofstream{later + "/x.mis", std::ios::app} << "more";
    ASSERT_TRUE(WaitFor(changed));
}

// The live update goes on by itself, with no new request from the window:
// after the folder is removed and made again (its folder above too), and
// after it is renamed away and back.
TEST_F(FolderWatchTest, AFolderThatGoesAndComesBackIsWatchedAgainAsSoonAsItIsThere)
{
    struct TCase {
        const char* Name;
        std::function<void(const fs::path& folder)> Away;
        std::function<void(const fs::path& folder)> Back;
    };
    const std::vector<TCase> cases{
        {"removed and made again", [](const fs::path& p) { fs::remove_all(p); },
         [](const fs::path& p) { fs::create_directories(p); }},
        {"removed with the folder above it", [](const fs::path& p) { fs::remove_all(p.parent_path()); },
         [](const fs::path& p) { fs::create_directories(p); }},
        {"renamed away and back", [](const fs::path& p) { fs::rename(p, p.string() + ".away"); },
         [](const fs::path& p) { fs::rename(p.string() + ".away", p); }},
    };
    int round = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string folder = MakeFolder("r" + std::to_string(++round) + "/missions");
        ui::TFolderWatch watch;
        QSignalSpy settled{&watch, &ui::TFolderWatch::Settled};
        QSignalSpy changed{&watch, &ui::TFolderWatch::Changed};
        watch.Watch(folder + "/", std::nullopt);
        ASSERT_TRUE(WaitFor(settled));

        c.Away(folder);
        ASSERT_TRUE(WaitFor(changed)) << "the folder's going was not reported";
        changed.clear();
        c.Back(folder);
        ASSERT_TRUE(WaitFor(changed)) << "the folder's coming back was not reported";
        // Watched again without being asked: the next file made is seen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.Watched().Folders == std::vector<std::string>{folder}; },
                                    ReportedWithinMs));
        changed.clear();
        Touch(folder, "new.mis");
        EXPECT_TRUE(WaitFor(changed)) << "no live update after the folder came back";
    }
}

// Every change is told, not only the first; and in a folder watched for its
// entries only (as a huge one is), a file moved out of it, or into it, is a
// change as much as one made or removed.
TEST_F(FolderWatchTest, EachChangeOfAFolderWatchedForItsEntriesOnlyIsReported)
{
    const std::string folder = MakeFolder("huge");
    const std::string elsewhere = MakeFolder("elsewhere");
    Touch(folder, "out.mis");
    Touch(elsewhere, "in.mis");
    ui::TFolderWatch watch;
    QSignalSpy settled{&watch, &ui::TFolderWatch::Settled};
    QSignalSpy changed{&watch, &ui::TFolderWatch::Changed};
    watch.Watch(folder, std::nullopt);
    ASSERT_TRUE(WaitFor(settled));
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"made", [&] { Touch(folder, "a.mis"); }},
        {"moved out", [&] { fs::rename(folder + "/out.mis", elsewhere + "/out.mis"); }},
        {"moved in", [&] { fs::rename(elsewhere + "/in.mis", folder + "/in.mis"); }},
        {"removed", [&] { fs::remove(folder + "/a.mis"); }},
        {"made again", [&] { Touch(folder, "b.mis"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        changed.clear();
        change();
        EXPECT_TRUE(WaitFor(changed));
    }
}

} // namespace
} // namespace kmfm::test
