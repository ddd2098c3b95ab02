// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Adding files and archives to the mission directory: every format, hostile
// entries, the reader's refusals, name clashes, limits, a cancel.
#include "adding/AddMissions.h"
#include "platform/CompilerWarnings.h"
#include "platform/Errors.h"
#include "tests/adding/AddFixture.h"
#include "tests/support/Archives.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kmfm::TAddLimits;
using kmfm::TAddResult;
using kmfm::TAddSkip;
using kmfm::TClashAnswer;
using kmfm::test::Mission;
using kmfm::test::NoFlight;
using kmfm::test::TAddFixture;
using kmfm::test::TArchiveEntry;
using Kind = kmfm::test::TArchiveEntry::TKind;
using Files = kmfm::test::TFiles;
using kmfm::test::TBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace kmfm {
// For readable failure messages.
void PrintTo(const TAddSkip& s, std::ostream* os)
{
    *os << s.Name << ": " << s.Reason;
}
bool operator==(const TAddSkip& a, const TAddSkip& b)
{
    return a.Name == b.Name && a.Reason == b.Reason;
}
} // namespace kmfm

namespace {

constexpr long long MiB = 1024 * 1024;

// A mission whose file is exactly size bytes: the reader stops at the chunk
// stream's end and never looks at what follows.
std::string MissionOfSize(const std::string& title, std::size_t size)
{
    const std::string bytes = Mission(title);
    return bytes + std::string(size - bytes.size(), 'x');
}

// The same, padded with bytes no compression shrinks.
std::string Incompressible(const std::string& title, std::size_t size)
{
    std::string bytes = Mission(title);
    uint32_t state = 12345;
    while (bytes.size() < size) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

struct TFormatCase {
    const char* Name;
    const char* Format;
    const char* Filter;
};

class ArchiveFormats : public ::testing::TestWithParam<TFormatCase> {};

// The archive is named .dat: it is told by its content. Folders inside are
// flattened, only missions and recordings are taken, in any letter case.
TEST_P(ArchiveFormats, GiveTheirMissionsAndRecordingsUnderTheirBaseNames)
{
    TAddFixture f;
    const std::string a = Mission("Alpha");
    const std::string b = Mission("Bravo");
    const std::vector<TArchiveEntry> entries{{"pack/", "", Kind::Folder},
                                             {"pack/sub/Alpha.mis", a},
                                             {"pack/Bravo.TRK", b},
                                             {"pack/readme.txt", "Unpack me."},
                                             {"pack/picture.bmp", "BM"}};
    const std::string archive = (f.sources / "pack.dat").string();
    if (std::string{GetParam().Format} == "rar")
        kmfm::test::WriteStoredRar(archive, {entries[1], entries[2], entries[3]});
    else
        kmfm::test::WriteArchive(archive, GetParam().Format, GetParam().Filter, entries);

    const TAddResult result = f.Add({archive});

    EXPECT_THAT(result.Added, ElementsAre("Alpha.mis", "Bravo.TRK"));
    EXPECT_THAT(result.Skipped, IsEmpty());
    EXPECT_EQ(f.Folder(), (Files{{"Alpha.mis", TBytes{a}}, {"Bravo.TRK", TBytes{b}}}));
    EXPECT_THAT(f.Elsewhere(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Each, ArchiveFormats,
                         ::testing::Values(TFormatCase{"zip", "zip", ""}, TFormatCase{"sevenzip", "7z", ""},
                                           TFormatCase{"tar", "tar", ""}, TFormatCase{"tar_gz", "tar", "gzip"},
                                           TFormatCase{"tar_bz2", "tar", "bzip2"}, TFormatCase{"tar_xz", "tar", "xz"},
                                           TFormatCase{"tar_zst", "gnutar", "zstd"},
                                           TFormatCase{"tar_lz4", "tar", "lz4"}, TFormatCase{"rar", "rar", ""}),
                         [](const auto& test) { return std::string{test.param.Name}; });

// Nothing lands outside the mission directory; a traversal or an absolute
// name is written under its base name there; a link or a device is never
// written at all.
TEST(HostileArchive, WritesOnlyRegularFilesUnderTheirBaseNamesInTheMissionDirectory)
{
    for (const char* format : {"tar", "zip"}) {
        SCOPED_TRACE(format);
        TAddFixture f;
        const std::string escape = Mission("Escape");
        const std::string absolute = Mission("Absolute");
        const std::string archive = (f.sources / "hostile").string();
        std::vector<TArchiveEntry> entries{{"../../escape.mis", escape},
                                           {"/tmp/kmfm-absolute.mis", absolute},
                                           {"link.mis", "", Kind::SymbolicLink, "/etc/passwd"},
                                           {"up.mis", "", Kind::SymbolicLink, "../../../outside.mis"},
                                           {"..", "", Kind::Folder},
                                           {"sub/..", ""}};
        // zip has neither hard links nor devices.
        const bool tar = std::string{format} == "tar";
        if (tar) {
            entries.push_back({"hard.mis", "", Kind::HardLink, "/etc/passwd"});
            entries.push_back({"null.mis", "", Kind::CharDevice});
            entries.push_back({"pipe.trk", "", Kind::Fifo});
        }
        kmfm::test::WriteArchive(archive, format, "", entries);

        const TAddResult result = f.Add({archive});

        EXPECT_EQ(f.Folder(), (Files{{"escape.mis", TBytes{escape}}, {"kmfm-absolute.mis", TBytes{absolute}}}));
        EXPECT_THAT(f.Elsewhere(), IsEmpty());
        EXPECT_FALSE(fs::exists("/tmp/kmfm-absolute.mis"));
        std::vector<TAddSkip> skipped{{"link.mis in hostile", "a link, not a file"},
                                      {"up.mis in hostile", "a link, not a file"}};
        if (tar) {
            skipped.push_back({"hard.mis in hostile", "a link, not a file"});
            skipped.push_back({"null.mis in hostile", "not a regular file"});
            skipped.push_back({"pipe.trk in hostile", "not a regular file"});
        }
        EXPECT_EQ(result.Skipped, skipped);
    }
}

// 64 MiB is the most one entry may hold: an entry of exactly that is taken,
// one byte more stops the archive; what came before stays.
TEST(HostileArchive, StopsAtAnEntryLargerThan64MiB)
{
    TAddFixture f;
    const std::string first = Mission("First");
    const std::string edge = MissionOfSize("Edge", 64 * MiB);
    const std::string archive = (f.sources / "big.zip").string();
    kmfm::test::WriteArchive(archive, "zip", "",
                             {{"first.mis", first},
                              {"edge.mis", edge},
                              {"big.mis", MissionOfSize("Big", 64 * MiB + 1)},
                              {"late.mis", Mission("Late")}});

    const TAddResult result = f.Add({archive});

    EXPECT_EQ(f.Folder(), (Files{{"first.mis", TBytes{first}}, {"edge.mis", TBytes{edge}}}));
    ASSERT_EQ(result.Skipped.size(), 1u);
    EXPECT_EQ(result.Skipped[0].Name, "big.zip");
    EXPECT_THAT(result.Skipped[0].Reason, ::testing::HasSubstr("big.mis is larger than 64 MiB"));
}

// The same size limit holds when the archive does not tell the size before
// the data (a compressed tar streamed from a pipe says it, a zip written
// while streaming may not): counted as the bytes come.
TEST(HostileArchive, LimitsPerArchiveStopItAndKeepWhatCameBefore)
{
    // The five entries are of one size.
    const std::string one = Mission("1.mis");
    struct TCase {
        const char* Name;
        TAddLimits Limits;
        std::size_t Kept;
        const char* Reason;
    };
    const std::size_t size = one.size();
    const std::vector<TCase> cases{
        {"bytes", {64 * MiB, static_cast<long long>(2 * size + 1), 100'000}, 2, "holds more than"},
        {"entries", {64 * MiB, 1024 * MiB, 3}, 3, "more than 3 entries"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAddFixture f;
        std::vector<TArchiveEntry> entries;
        for (const char* name : {"1.mis", "2.mis", "3.mis", "4.mis", "5.mis"})
            entries.push_back({name, Mission(name)});
        const std::string archive = (f.sources / "many.tar.gz").string();
        kmfm::test::WriteArchive(archive, "tar", "gzip", entries);

        const TAddResult result = f.Add({archive}, c.Limits);

        EXPECT_EQ(result.Added.size(), c.Kept);
        EXPECT_EQ(f.Folder().size(), c.Kept);
        ASSERT_EQ(result.Skipped.size(), 1u);
        EXPECT_THAT(result.Skipped[0].Reason, ::testing::HasSubstr(c.Reason));
    }
}

// 100,000 entries are the most one archive may hold.
TEST(HostileArchive, StopsAfter100000Entries)
{
    TAddFixture f;
    std::vector<TArchiveEntry> entries;
    entries.reserve(100'001);
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    for (int i = 1; i < 100'000; ++i)
        entries.push_back({"d" + std::to_string(i) + "/", "", Kind::Folder});
    KMFM_GCC12_FALSE_RESTRICT_END
    const std::string edge = Mission("Edge");
    entries.push_back({"edge.mis", edge});            // entry 100,000
    entries.push_back({"late.mis", Mission("Late")}); // entry 100,001
    const std::string archive = (f.sources / "wide.tar.gz").string();
    kmfm::test::WriteArchive(archive, "tar", "gzip", entries);

    const TAddResult result = f.Add({archive});

    EXPECT_EQ(f.Folder(), (Files{{"edge.mis", TBytes{edge}}}));
    ASSERT_EQ(result.Skipped.size(), 1u);
    EXPECT_THAT(result.Skipped[0].Reason, ::testing::HasSubstr("more than 100,000 entries"));
}

// 1 GiB is the most one archive may unpack, counting what is passed over:
// a file that says it holds more (stored as a hole, so the archive is
// small) stops the archive before it is unpacked.
TEST(HostileArchive, StopsAtMoreThan1GiBEvenInFilesNotTaken)
{
    TAddFixture f;
    const std::string first = Mission("First");
    const std::string archive = (f.sources / "bomb.tar").string();
    kmfm::test::WriteArchive(archive, "tar", "",
                             {{"first.mis", first},
                              {"filler.bin", "x", Kind::File, "", 1024 * MiB - 1024},
                              {"more.bin", "x", Kind::File, "", 2048},
                              {"late.mis", Mission("Late")}});
    ASSERT_LT(fs::file_size(archive), 64 * 1024u);

    const TAddResult result = f.Add({archive});

    EXPECT_EQ(f.Folder(), (Files{{"first.mis", TBytes{first}}}));
    ASSERT_EQ(result.Skipped.size(), 1u);
    EXPECT_THAT(result.Skipped[0].Reason, ::testing::HasSubstr("holds more than 1 GiB"));
}

// A damaged archive gives what was whole before the damage, and leaves no
// part of the entry it broke off in.
TEST(HostileArchive, TruncatedKeepsTheWholeEntriesBeforeTheCut)
{
    for (const char* format : {"tar", "zip", "7z"}) {
        SCOPED_TRACE(format);
        TAddFixture f;
        const std::string first = Mission("First");
        const std::string second = Incompressible("Second", 60000);
        const std::string archive = (f.sources / "cut").string();
        kmfm::test::WriteArchive(archive, format, "", {{"first.mis", first}, {"second.mis", second}});
        const std::string whole = kmfm::test::FileBytes(archive);
        // The cut falls in the second entry's data for tar; zip and 7z keep
        // their directory at the end, so a cut archive reads as damaged.
        std::string cut = whole.substr(0, whole.size() / 2 + 2000);
        f.Source("cut", cut);

        const TAddResult result = f.Add({archive});

        EXPECT_FALSE(f.Folder().count("second.mis"));
        for (const auto& [name, bytes] : f.Folder())
            EXPECT_EQ(name, "first.mis") << name;
        ASSERT_FALSE(result.Skipped.empty());
        EXPECT_EQ(result.Skipped.back().Name, "cut");
        EXPECT_THAT(f.Elsewhere(), IsEmpty());
    }
}

// Each file is read with the mission reader before it is kept.
TEST(AddFiles, KeepsWhatTheReaderTakesAndNamesEverythingElseWithItsReason)
{
    TAddFixture f;
    const std::string a = Mission("A");
    const std::string cut = Mission("Cut").substr(0, 50);
    const std::vector<std::string> paths{f.Source("a.MIS", a),
                                         f.Source("cut.mis", cut),
                                         f.Source("empty.trk", NoFlight()),
                                         f.Source("notes.txt", "not an archive"),
                                         f.Source("packed.mis.zip", "PK\x03\x04 broken"),
                                         (f.sources / "gone.mis").string(),
                                         f.sources.string()};
    const TAddResult result = f.Add(paths);

    EXPECT_EQ(f.Folder(), (Files{{"a.MIS", TBytes{a}}}));
    EXPECT_THAT(result.Added, ElementsAre("a.MIS"));
    EXPECT_THAT(result.Skipped,
                ElementsAre(TAddSkip{"cut.mis", "Read beyond end of file"}, TAddSkip{"empty.trk", "no mission flight"},
                            TAddSkip{"notes.txt", "not a mission, a recording or an archive"},
                            ::testing::Field(&TAddSkip::Name, "packed.mis.zip"), TAddSkip{"gone.mis", "File not found"},
                            TAddSkip{"sources", "a folder, not a file"}));
}

// A plain file is limited as an archive's entry is.
TEST(AddFiles, RefusesAFileLargerThan64MiB)
{
    TAddFixture f;
    const TAddResult result = f.Add({f.Source("huge.mis", MissionOfSize("Huge", 64 * MiB + 1))});
    EXPECT_THAT(f.Folder(), IsEmpty());
    ASSERT_EQ(result.Skipped.size(), 1u);
    EXPECT_THAT(result.Skipped[0].Reason, ::testing::HasSubstr("larger than 64 MiB"));
}

// A name already taken asks; the same bytes do not.
TEST(NameClash, EachAnswer)
{
    const std::string old = Mission("Old");
    const std::string fresh = Mission("New");
    struct TCase {
        const char* Name;
        TClashAnswer Answer;
        Files Expected;
        std::size_t Trashed;
    };
    const std::vector<TCase> cases{
        {"replace", TClashAnswer::Replace, {{"a.mis", TBytes{fresh}}, {"a (2).mis", TBytes{old}}}, 1},
        {"keep both",
         TClashAnswer::KeepBoth,
         {{"a.mis", TBytes{old}}, {"a (2).mis", TBytes{old}}, {"a (3).mis", TBytes{fresh}}},
         0},
        {"skip", TClashAnswer::Skip, {{"a.mis", TBytes{old}}, {"a (2).mis", TBytes{old}}}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAddFixture f;
        // "a (2).mis" is taken too: Keep Both takes the next free number.
        f.root.Write("deep/er/Mission/a.mis", old);
        f.root.Write("deep/er/Mission/a (2).mis", old);
        f.observer.reply = {c.Answer, false};

        const TAddResult result = f.Add({f.Source("a.mis", fresh)});

        EXPECT_THAT(f.observer.asked, ElementsAre("a.mis"));
        EXPECT_EQ(f.Folder(), c.Expected);
        ASSERT_EQ(f.observer.trashed.size(), c.Trashed);
        if (c.Trashed) {
            EXPECT_EQ(kmfm::test::FileBytes(f.root.Path() / "Trash" / "a.mis"), old);
        }
        if (c.Answer == TClashAnswer::Skip) {
            EXPECT_THAT(result.Skipped,
                        ElementsAre(TAddSkip{"a.mis", "a different file named a.mis is already there"}));
        }
    }
}

TEST(NameClash, SameBytesAreAlreadyThereAndTheAnswerCanHoldForTheRest)
{
    TAddFixture f;
    const std::string same = Mission("Same");
    f.root.Write("deep/er/Mission/same.mis", same);
    f.root.Write("deep/er/Mission/b.mis", Mission("Old B"));
    f.root.Write("deep/er/Mission/c.mis", Mission("Old C"));
    f.observer.reply = {TClashAnswer::KeepBoth, true};
    const std::string b = Mission("New B");
    const std::string c = Mission("New C");

    const TAddResult result = f.Add({f.Source("same.mis", same), f.Source("b.mis", b), f.Source("c.mis", c)});

    EXPECT_EQ(result.AlreadyThere, 1);
    EXPECT_THAT(f.observer.asked, ElementsAre("b.mis"));
    EXPECT_THAT(result.Added, ElementsAre("b (2).mis", "c (2).mis"));
    EXPECT_EQ(f.Folder().at("c (2).mis"), TBytes{c});
}

// Only the very same bytes are "already there": a file that is the old one
// with bytes added or taken off at its end, or that differs in one byte
// past the first 64 KiB, is a different file, and the player is asked.
TEST(NameClash, AFileThatDiffersAnywhereIsAskedAbout)
{
    const std::string old = MissionOfSize("Old", 128 * 1024);
    std::string lateByte = old;
    lateByte[64 * 1024] = '!';
    struct TCase {
        const char* Name;
        std::string Fresh;
    };
    const std::vector<TCase> cases{{"longer", old + "extra"},
                                   {"shorter", old.substr(0, old.size() - 1)},
                                   {"a byte past 64 KiB", lateByte}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAddFixture f;
        f.root.Write("deep/er/Mission/a.mis", old);
        f.observer.reply = {TClashAnswer::Skip, false};
        const TAddResult result = f.Add({f.Source("a.mis", c.Fresh)});
        EXPECT_EQ(result.AlreadyThere, 0);
        EXPECT_THAT(f.observer.asked, ElementsAre("a.mis"));
        EXPECT_EQ(f.Folder(), (Files{{"a.mis", TBytes{old}}}));
    }
}

// A name with more than one dot is numbered before its last one.
TEST(NameClash, KeepBothNumbersTheNameBeforeItsExtension)
{
    for (const auto& [name, numbered] :
         std::vector<std::pair<std::string, std::string>>{{"a.b.mis", "a.b (2).mis"},
                                                          {"v1.2.final.TRK", "v1.2.final (2).TRK"}}) {
        SCOPED_TRACE(name);
        TAddFixture f;
        f.root.Write("deep/er/Mission/" + name, Mission("Old"));
        f.observer.reply = {TClashAnswer::KeepBoth, false};
        const TAddResult result = f.Add({f.Source(name, Mission("New"))});
        EXPECT_THAT(result.Added, ElementsAre(numbered));
        EXPECT_EQ(f.Folder().count(numbered), 1u);
    }
}

// Two entries of one archive with the same base name clash with each other.
TEST(NameClash, FlattenedFoldersOfOneArchive)
{
    TAddFixture f;
    const std::string one = Mission("One");
    const std::string two = Mission("Two");
    const std::string archive = (f.sources / "twice.zip").string();
    kmfm::test::WriteArchive(archive, "zip", "", {{"a/x.mis", one}, {"b/x.mis", two}, {"c/x.mis", one}});
    f.observer.reply = {TClashAnswer::KeepBoth, false};

    const TAddResult result = f.Add({archive});

    EXPECT_EQ(f.Folder(), (Files{{"x.mis", TBytes{one}}, {"x (2).mis", TBytes{two}}}));
    EXPECT_EQ(result.AlreadyThere, 1);
}

// A cancel ends the addition between files or inside one; what got its name
// stays whole, nothing after the cancel is added, no temporary file is left.
TEST(Cancel, InTheMiddleKeepsWhatWasAddedAndLeavesNoPartialFile)
{
    for (const bool inside : {false, true}) {
        const char* at = inside ? "big.mis in pack.zip" : "c.mis";
        SCOPED_TRACE(at);
        TAddFixture f;
        std::map<std::string, std::string> sources{{"a.mis", Mission("A")},
                                                   {"b.mis", Mission("B")},
                                                   {"big.mis", MissionOfSize("Big", 8 * MiB)},
                                                   {"after.mis", Mission("After")}};
        const std::string archive = (f.sources / "pack.zip").string();
        kmfm::test::WriteArchive(archive, "zip", "",
                                 {{"b.mis", sources["b.mis"]},
                                  {"big.mis", sources["big.mis"]},
                                  {"after.mis", sources["after.mis"]}});
        f.observer.cancelWhen = [&](const std::vector<std::string>& working) {
            return !working.empty() && working.back() == at;
        };

        const TAddResult result = f.Add({f.Source("a.mis", sources["a.mis"]), archive, f.Source("c.mis", Mission("C")),
                                         f.Source("d.mis", Mission("D"))});

        EXPECT_TRUE(result.Cancelled);
        const Files folder = f.Folder();
        EXPECT_EQ(folder.size(), result.Added.size());
        for (const std::string& name : result.Added) {
            ASSERT_TRUE(folder.count(name)) << name;
            EXPECT_EQ(folder.at(name), TBytes{sources[name]}) << name;
        }
        for (const char* late : {"c.mis", "d.mis"})
            EXPECT_FALSE(folder.count(late)) << late;
        if (inside) {
            EXPECT_FALSE(folder.count("big.mis"));
            EXPECT_FALSE(folder.count("after.mis"));
        }
        EXPECT_THAT(f.Elsewhere(), IsEmpty());
    }
}

// The files before a question get their names first, so the answer sees
// them (here: the file the question is about was added just before).
TEST(Cancel, DuringTheQuestionKeepsTheFilesNamedBeforeIt)
{
    TAddFixture f;
    f.root.Write("deep/er/Mission/c.mis", Mission("Old C"));
    const std::string a = Mission("A");
    f.observer.reply = {TClashAnswer::Skip, false};
    bool asked = false;
    const TAddResult result = [&] {
        class TCancelOnAsk : public kmfm::TAddObserver {
        public:
            TCancelOnAsk(kmfm::test::TScriptedObserver& inner, bool& flag) : inner_{inner}, flag_{flag} {}
            bool CancelRequested() override { return flag_; }
            void Working(const std::string& c, double d) override { inner_.Working(c, d); }
            kmfm::TClashReply AskClash(const std::string& name) override
            {
                flag_ = true;
                return inner_.AskClash(name);
            }
            void Trash(const std::string& path) override { inner_.Trash(path); }

        private:
            kmfm::test::TScriptedObserver& inner_;
            bool& flag_;
        } observer{f.observer, asked};
        return kmfm::AddMissions({f.Source("a.mis", a), f.Source("c.mis", Mission("New C")),
                                  f.Source("d.mis", Mission("D"))},
                                 f.missions.string() + "/", observer);
    }();

    EXPECT_TRUE(result.Cancelled);
    EXPECT_THAT(f.observer.asked, ElementsAre("c.mis"));
    EXPECT_EQ(f.observer.working.back(), "c.mis");
    EXPECT_EQ(f.Folder(), (Files{{"a.mis", TBytes{a}}, {"c.mis", TBytes{Mission("Old C")}}}));
}

// A cancel while written files still wait for their flush answers no
// question for them: nothing is replaced, nothing goes to the Trash. (A
// taken name is asked about as soon as its file is written: the cancel
// comes while it is written.)
TEST(Cancel, WithFlushesPendingNeverReplaces)
{
    TAddFixture f;
    const std::string old = Mission("Old");
    f.root.Write("deep/er/Mission/a.mis", old);
    f.observer.reply = {TClashAnswer::Replace, true};
    f.observer.cancelWhen = [](const std::vector<std::string>& working) {
        return !working.empty() && working.back() == "a.mis";
    };
    const TAddResult result = f.Add({f.Source("a.mis", Mission("New")), f.Source("b.mis", Mission("B"))});

    EXPECT_TRUE(result.Cancelled);
    EXPECT_THAT(f.observer.asked, IsEmpty());
    EXPECT_THAT(f.observer.trashed, IsEmpty());
    EXPECT_EQ(f.Folder(), (Files{{"a.mis", TBytes{old}}}));
}

// The mission directory removed in the middle: said once, with the count of
// the missions not added (those of an archive after it too).
TEST(MissionDirectory, RemovedDuringAnAdditionIsToldOnce)
{
    TAddFixture f;
    const std::string archive = (f.sources / "pack.zip").string();
    kmfm::test::WriteArchive(archive, "zip", "",
                             {{"p1.mis", Mission("P1")}, {"readme.txt", "Read me."}, {"p2.trk", Mission("P2")}});
    const std::vector<std::string> paths{f.Source("a.mis", Mission("A")), f.Source("b.mis", Mission("B")), archive,
                                         f.Source("c.mis", Mission("C"))};
    f.observer.cancelWhen = [&](const std::vector<std::string>& working) {
        if (!working.empty() && working.back() == "b.mis")
            fs::remove_all(f.missions);
        return false;
    };
    const TAddResult result = f.Add(paths);

    EXPECT_THAT(result.Skipped, IsEmpty());
    EXPECT_EQ(result.Stopped, "The mission directory " + f.missions.string() + "/ is gone");
    // Five missions in all: a, b, the archive's two, c.
    EXPECT_EQ(result.Added.size() + static_cast<std::size_t>(result.NotAdded), 5u);
    EXPECT_THAT(f.Elsewhere(), IsEmpty());
}

TEST(MissionDirectory, NotWritableIsRefusedBeforeAnythingIsRead)
{
    TAddFixture f;
    const std::string missing = (f.root.Path() / "no such folder").string();
    try {
        kmfm::AddMissions({f.Source("a.mis", Mission("A"))}, missing, f.observer);
        FAIL() << "no error";
    } catch (const kmfm::platform::EInOutError& e) {
        EXPECT_EQ(e.Reason(), "No such file or directory");
    }
    EXPECT_THAT(f.observer.working, IsEmpty());
}

TEST(Names, MissionAndRecordingInAnyLetterCase)
{
    for (const char* name : {"a.mis", "A.MIS", "b.Trk", ".mis"})
        EXPECT_TRUE(kmfm::IsMissionFileName(name)) << name;
    for (const char* name : {"a.mis.zip", "mis", "a.mi", "a.trk ", "a_mis"})
        EXPECT_FALSE(kmfm::IsMissionFileName(name)) << name;
}

} // namespace

namespace {

// A mount for one test, removed afterwards; empty when this machine does not
// let the test mount (not root, or no mount namespace rights).
class TMount {
public:
    TMount(const std::string& command, std::string target) : target_{std::move(target)}
    {
        mounted_ = std::system((command + " 2>/dev/null").c_str()) == 0;
    }
    ~TMount()
    {
        // A mount that cannot be undone leaves the test's folder busy; say so
        // rather than let the next test meet it unexplained.
        if (mounted_ && std::system(("umount " + target_ + " 2>/dev/null").c_str()) != 0)
            ADD_FAILURE() << "could not unmount " << target_;
    }
    bool Mounted() const { return mounted_; }

private:
    std::string target_;
    bool mounted_{false};
};

// A full disk: the files that fit are added whole, the others are counted,
// and nothing partial is left.
TEST(MissionDirectory, FullDiskLeavesNoPartialFile)
{
    TAddFixture f;
    const std::string dir = f.missions.string();
    TMount disk{"mount -t tmpfs -o size=256k tmpfs '" + dir + "'", dir};
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    std::vector<std::string> paths;
    std::map<std::string, std::string> sources;
    for (const char* name : {"1.mis", "2.mis", "3.mis", "4.mis", "5.mis"}) {
        sources[name] = Incompressible(name, 100 * 1024);
        paths.push_back(f.Source(name, sources[name]));
    }
    const TAddResult result = f.Add(paths);

    // Said once, with the count of those that did not fit.
    EXPECT_FALSE(result.Added.empty());
    EXPECT_THAT(result.Skipped, IsEmpty());
    EXPECT_EQ(result.Stopped, "The disk is full");
    EXPECT_EQ(result.Added.size() + static_cast<std::size_t>(result.NotAdded), paths.size());
    EXPECT_EQ(f.Folder().size(), result.Added.size());
    for (const auto& [name, bytes] : f.Folder())
        EXPECT_EQ(bytes, TBytes{sources[name]}) << name;
}

// A folder that becomes read-only (a read-only bind mount, which binds root
// too) takes nothing more: refused before anything is read, and what was
// added before stays.
TEST(MissionDirectory, FolderThatBecomesReadOnly)
{
    TAddFixture f;
    const std::string dir = f.missions.string();
    TMount bind{"mount --bind '" + dir + "' '" + dir + "'", dir};
    if (!bind.Mounted())
        GTEST_SKIP() << "cannot make a bind mount here (needs root)";
    const std::string a = Mission("A");
    EXPECT_THAT(f.Add({f.Source("a.mis", a)}).Added, ElementsAre("a.mis"));
    ASSERT_EQ(std::system(("mount -o remount,ro,bind '" + dir + "' 2>/dev/null").c_str()), 0);

    f.observer.working.clear();
    try {
        f.Add({f.Source("b.mis", Mission("B"))});
        FAIL() << "no error";
    } catch (const kmfm::platform::EInOutError& e) {
        EXPECT_EQ(e.Reason(), "Read-only file system");
    }
    EXPECT_THAT(f.observer.working, IsEmpty());
    EXPECT_EQ(f.Folder(), (Files{{"a.mis", TBytes{a}}}));
}

} // namespace

namespace {

// The folder stops taking files in the middle (permission bits, which bind
// an ordinary user): what has its name stays whole, the rest is named with
// the system's reason, and no temporary file is left.
TEST(MissionDirectory, FolderThatBecomesReadOnlyDuringAnAddition)
{
    TAddFixture f;
    const std::string a = Mission("A");
    const std::vector<std::string> paths{f.Source("a.mis", a), f.Source("b.mis", Mission("B")),
                                         f.Source("c.mis", Mission("C"))};
    // The ordinary user must reach the folders.
    const std::string root = f.root.Path().string();
    if (kmfm::test::RunningAsRoot() && std::system(("chown -R 65534:65534 '" + root + "'").c_str()) != 0)
        GTEST_SKIP() << "cannot hand the folder to an ordinary user";
    const std::optional<bool> passed = kmfm::test::AsOrdinaryUser([&] {
        const std::string dir = f.missions.string();
        f.observer.cancelWhen = [&](const std::vector<std::string>& working) {
            if (working.size() == 2 && working.back() == "b.mis")
                fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
            return false;
        };
        TAddResult result;
        try {
            result = f.Add(paths);
        } catch (const std::exception&) {
            return false; // the addition must go on past the folder's change
        }
        const Files folder = f.Folder();
        bool ok = !result.Skipped.empty() && folder.size() == result.Added.size() && f.Elsewhere().empty() &&
                  !folder.count("b.mis") && !folder.count("c.mis");
        for (const TAddSkip& skip : result.Skipped)
            ok = ok && skip.Reason == "Permission denied";
        for (const auto& [name, bytes] : folder)
            ok = ok && name == "a.mis" && bytes == TBytes{a};
        fs::permissions(dir, fs::perms::owner_all);
        return ok;
    });
    if (!passed)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_TRUE(*passed);
}

} // namespace
