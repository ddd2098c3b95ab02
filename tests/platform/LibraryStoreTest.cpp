// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The library store: records that follow their missions through the
// program's renames and undos and through renames made behind its back, two
// programs writing at once, and damaged or unreadable stores set aside.
#include "platform/LibraryStore.h"
#include "platform/Errors.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::TTempDir;

struct TFolderFixture {
    TTempDir temp;
    std::string dir = temp.Dir();
    std::string store = dir + "state/library";
    // Same size, different bytes: only the hash tells them apart.
    std::string a = temp.Write("a.mis", "mission A bytes.");
    std::string b = temp.Write("b.mis", "mission B bytes.");
    std::string c = temp.Write("c.mis", "a longer mission C");
};

TEST(LibraryStore, StartsAndFavouritesFollowTheProgramsRenamesAndUndo)
{
    const TFolderFixture f;
    const auto before = fs::last_write_time(f.a);
    {
        TLibraryStore s{f.store};
        EXPECT_FALSE(s.Load()); // no file yet: empty, nothing to report
        s.RecordStart(f.a, 1'700'000'000);
        s.RecordStart(f.a, 1'700'000'600);
        s.SetFavourite(f.c, true);
        EXPECT_FALSE(s.Save());
    }
    EXPECT_EQ(FileBytes(f.a), "mission A bytes.");
    EXPECT_EQ(fs::last_write_time(f.a), before);

    TLibraryStore s{f.store};
    EXPECT_FALSE(s.Load());
    ASSERT_NE(s.Find(f.a), nullptr);
    EXPECT_EQ(s.Find(f.a)->Starts, 2U);
    EXPECT_EQ(s.Find(f.a)->LastStarted, 1'700'000'600);
    EXPECT_EQ(s.Find(f.a)->Size, 16);
    EXPECT_FALSE(s.Find(f.a)->Favourite);
    ASSERT_NE(s.Find(f.c), nullptr);
    EXPECT_TRUE(s.Find(f.c)->Favourite);
    EXPECT_EQ(s.Find(f.c)->Starts, 0U);
    EXPECT_EQ(s.Find(f.b), nullptr);

    const std::string moved = f.dir + "Campaign 1/a.mis";
    s.Renamed(f.a, moved);
    s.Renamed(f.c, f.b); // replaces whatever b had
    EXPECT_FALSE(s.Save());
    TLibraryStore again{f.store};
    again.Load();
    EXPECT_EQ(again.Find(f.a), nullptr);
    ASSERT_NE(again.Find(moved), nullptr);
    EXPECT_EQ(again.Find(moved)->Starts, 2U);
    ASSERT_NE(again.Find(f.b), nullptr);
    EXPECT_TRUE(again.Find(f.b)->Favourite);

    again.Renamed(moved, f.a); // the undo
    again.Save();
    TLibraryStore undone{f.store};
    undone.Load();
    EXPECT_EQ(undone.Find(moved), nullptr);
    ASSERT_NE(undone.Find(f.a), nullptr);
    EXPECT_EQ(undone.Find(f.a)->LastStarted, 1'700'000'600);
}

TEST(LibraryStore, AMissionRenamedOutsideIsFoundByItsBytes)
{
    const TFolderFixture f;
    TLibraryStore s{f.store};
    s.RecordStart(f.a, 100);
    s.RecordStart(f.c, 200);
    s.Save();
    fs::create_directory(f.dir + "Pack");
    const std::string renamed = f.dir + "Pack/renamed.mis";
    fs::rename(f.a, renamed);
    fs::remove(f.c); // gone for good: its record waits, taken by nothing

    TLibraryStore later{f.store};
    later.Load();
    // b.mis has a's size but not its bytes, and comes first.
    EXPECT_EQ(later.FindRenamed(f.dir, {f.b, renamed}), 1U);
    EXPECT_EQ(later.Find(f.b), nullptr);
    EXPECT_EQ(later.Find(f.a), nullptr);
    ASSERT_NE(later.Find(renamed), nullptr);
    EXPECT_EQ(later.Find(renamed)->Starts, 1U);
    EXPECT_EQ(later.Find(renamed)->LastStarted, 100);
    ASSERT_NE(later.Find(f.c), nullptr);
    later.Save();

    TLibraryStore reread{f.store};
    reread.Load();
    ASSERT_NE(reread.Find(renamed), nullptr);
    EXPECT_EQ(reread.FindRenamed(f.dir, {f.b, renamed}), 0U);

    // A file edited since its start has other bytes: not the same mission.
    fs::rename(renamed, f.dir + "edited.mis");
    f.temp.Write("edited.mis", "mission a bytes.");
    EXPECT_EQ(reread.FindRenamed(f.dir, {f.b, f.dir + "edited.mis"}), 0U);
}

TEST(LibraryStore, PathsWithLineBreaksAndBackslashesComeBackWhole)
{
    const TTempDir temp;
    const std::string store = temp.Dir() + "library";
    const std::vector<std::string> paths{temp.Dir() + "two\nlines.mis", temp.Dir() + "back\\slash\\n.mis",
                                         temp.Dir() + "tab\there.mis"};
    TLibraryStore s{store};
    for (const std::string& p : paths)
        s.SetFavourite(p, true);
    s.Save();
    TLibraryStore back{store};
    EXPECT_FALSE(back.Load());
    ASSERT_EQ(back.Records().size(), paths.size());
    for (const std::string& p : paths)
        EXPECT_NE(back.Find(p), nullptr) << p;
}

// Two processes, each starting one shared mission and missions of its own and
// saving after every start: no start of either may be lost.
TEST(LibraryStore, TwoProgramsWritingAtOnceKeepEachOthersRecords)
{
    const TTempDir temp;
    const std::string store = temp.Dir() + "library";
    constexpr int Rounds = 40;
    std::vector<pid_t> children;
    for (int k = 0; k < 2; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TLibraryStore s{store};
            s.Load();
            for (int i = 0; i < Rounds; ++i) {
                s.RecordStart(temp.Dir() + "shared.mis", 1000 + i);
                s.RecordStart(temp.Dir() + "own" + std::to_string(k) + "-" + std::to_string(i) + ".mis", 1);
                if (i % 3 == k)
                    s.SetFavourite(temp.Dir() + "fav" + std::to_string(i) + ".mis", true);
                try {
                    s.Save();
                } catch (...) {
                    ::_exit(2);
                }
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TLibraryStore s{store};
    EXPECT_FALSE(s.Load());
    ASSERT_NE(s.Find(temp.Dir() + "shared.mis"), nullptr);
    EXPECT_EQ(s.Find(temp.Dir() + "shared.mis")->Starts, 2U * Rounds);
    EXPECT_EQ(s.Find(temp.Dir() + "shared.mis")->LastStarted, 1000 + Rounds - 1);
    int favourites = 0;
    for (const TLibraryRecord& r : s.Records())
        favourites += r.Favourite ? 1 : 0;
    EXPECT_EQ(favourites, 27); // i % 3 == 0 (14 of 40) and == 1 (13)
    EXPECT_EQ(s.Records().size(), 1U + 2U * Rounds + 27U);
}

TEST(LibraryStore, ADamagedStoreIsReportedOnceAndKeptAside)
{
    // A folder's line, then its records: starts, last start, favourite,
    // size, hash (hexadecimal), file name.
    const std::string good = std::string{"kmfm-library 1\n"} + "/m/\n" + "1\t5\t0\t3\tabc\tx.mis\n";
    struct TCase {
        const char* what;
        std::string bytes;
    };
    const TCase cases[] = {
        {"not ours", "[General]\nMissionPath=/x\n"},
        {"no header", "/m/\n1\t5\t0\t3\tabc\tx.mis\n"},
        {"a later layout", "kmfm-library 2\n"},
        {"a record before any folder", "kmfm-library 1\n1\t5\t0\t3\tabc\tx.mis\n"},
        {"a folder without its final separator", good + "/m/n\n1\t5\t0\t3\tabc\ty.mis\n"},
        {"a letter in a count", good + "1x\t5\t0\t3\tabc\ty.mis\n"},
        {"a negative count", good + "-1\t5\t0\t3\tabc\ty.mis\n"},
        {"a favourite that is not 0 or 1", good + "1\t5\t2\t3\tabc\ty.mis\n"},
        {"a field missing", good + "1\t5\t0\tabc\ty.mis\n"},
        {"cut short", good + "1\t5\t0\t3\tab"},
        {"an empty name", good + "1\t5\t0\t3\tabc\t\n"},
        {"a name with a separator", good + "1\t5\t0\t3\tabc\tsub/y.mis\n"},
        {"a stray backslash", good + "1\t5\t0\t3\tabc\ty\\.mis\n"},
        {"zero bytes", std::string(64, '\0')},
    };
    {
        // The well-formed store itself loads, so each case fails by its fault.
        const TTempDir temp;
        temp.Write("library", good);
        TLibraryStore s{temp.Dir() + "library"};
        ASSERT_FALSE(s.Load());
        ASSERT_NE(s.Find("/m/x.mis"), nullptr);
        EXPECT_EQ(s.Find("/m/x.mis")->Hash, 0xabcU);
        EXPECT_EQ(s.Find("/m/x.mis")->Size, 3);
        EXPECT_EQ(s.Find("/m/x.mis")->LastStarted, 5);
    }
    for (const TCase& c : cases) {
        const TTempDir temp;
        const std::string store = temp.Dir() + "library";
        temp.Write("library", c.bytes);
        TLibraryStore s{store};
        const std::optional<std::string> report = s.Load();
        ASSERT_TRUE(report) << c.what;
        EXPECT_NE(report->find(store), std::string::npos) << *report;
        EXPECT_NE(report->find(store + ".damaged"), std::string::npos) << *report;
        EXPECT_TRUE(s.Records().empty()) << c.what;
        EXPECT_EQ(FileBytes(store + ".damaged"), c.bytes) << c.what;
        s.SetFavourite("/m/new.mis", true);
        EXPECT_FALSE(s.Save()) << c.what;
        EXPECT_EQ(FileBytes(store + ".damaged"), c.bytes) << c.what;
        TLibraryStore next{store};
        EXPECT_FALSE(next.Load()) << c.what << ": reported again";
        EXPECT_EQ(next.Records().size(), 1U) << c.what;
    }
}

TEST(LibraryStore, AStoreDamagedWhileRunningIsKeptAsideAtTheNextSave)
{
    const TTempDir temp;
    const std::string store = temp.Dir() + "library";
    temp.Write("library.damaged", "an older damaged store");
    TLibraryStore s{store};
    s.Load();
    s.SetFavourite("/m/a.mis", true);
    s.Save();
    temp.Write("library", "garbage");
    s.SetFavourite("/m/b.mis", true);
    const std::optional<std::string> report = s.Save();
    ASSERT_TRUE(report);
    EXPECT_NE(report->find(store + ".damaged-2"), std::string::npos) << *report;
    EXPECT_EQ(FileBytes(store + ".damaged"), "an older damaged store");
    EXPECT_EQ(FileBytes(store + ".damaged-2"), "garbage");
    TLibraryStore next{store};
    EXPECT_FALSE(next.Load());
    EXPECT_EQ(next.Records().size(), 1U); // b; a went with the damaged file
}

TEST(LibraryStore, AnUnreadableStoreIsKeptAsideAndAnUnwritableOneRaises)
{
    const TTempDir temp;
    fs::permissions(temp.Path(), fs::perms::all);
    const std::string locked = temp.Write("locked/library", "kmfm-library 1\n");
    fs::create_directory(temp.Path() / "shut");
    if (test::RunningAsRoot() && std::system(("chown -R 65534:65534 '" + temp.Path().string() + "'").c_str()) != 0)
        GTEST_SKIP() << "cannot hand the folder to an ordinary user";
    fs::permissions(locked, fs::perms::none);
    fs::permissions(temp.Path() / "shut", fs::perms::owner_read | fs::perms::owner_exec);
    const std::optional<bool> ran = test::AsOrdinaryUser([&] {
        TLibraryStore s{locked};
        const std::optional<std::string> report = s.Load();
        const bool aside = report && report->find("Permission denied") != std::string::npos &&
                           fs::exists(locked + ".damaged") && !fs::exists(locked);
        TLibraryStore shut{temp.Dir() + "shut/library"};
        shut.SetFavourite("/m/a.mis", true);
        bool raised = false;
        try {
            shut.Save();
        } catch (const EInOutError& e) {
            raised = std::string{e.what()}.find(temp.Dir() + "shut/library") != std::string::npos;
        }
        return aside && raised;
    });
    fs::permissions(temp.Path() / "shut", fs::perms::owner_all);
    if (!ran)
        GTEST_SKIP() << "cannot become an ordinary user";
    EXPECT_TRUE(*ran);
}

} // namespace
} // namespace kmfm::platform
