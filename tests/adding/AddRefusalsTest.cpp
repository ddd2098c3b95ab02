// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// What is given to add but cannot be: a FIFO or a device, archives that hold
// no mission, an encrypted or cut archive, an entry whose size the archive
// does not tell. Each says so once, in words that say what it is.
#include "adding/AddMissions.h"
#include "adding/ArchiveReader.h"
#include "platform/Errors.h"
#include "tests/adding/AddFixture.h"
#include "tests/support/Archives.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using kmfm::TAddLimits;
using kmfm::TAddResult;
using kmfm::test::Mission;
using kmfm::test::TAddFixture;
using kmfm::test::TArchiveEntry;
using Kind = kmfm::test::TArchiveEntry::TKind;
using Files = kmfm::test::TFiles;
using kmfm::test::TBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr long long MiB = 1024 * 1024;

std::vector<std::string> Reasons(const TAddResult& result)
{
    std::vector<std::string> reasons;
    for (const auto& skip : result.Skipped)
        reasons.push_back(skip.Name + ": " + skip.Reason);
    return reasons;
}

// A FIFO is never opened for reading in a way that waits for a writer: it
// and a device are refused as not regular files, whatever their names, and
// the files after them are added.
TEST(NotARegularFile, AFifoOrADeviceIsRefusedWithoutWaiting)
{
    TAddFixture f;
    const std::string fifoZip = (f.sources / "pack.zip").string();
    const std::string fifoMis = (f.sources / "pipe.mis").string();
    ASSERT_EQ(::mkfifo(fifoZip.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifoMis.c_str(), 0600), 0);
    const std::string device = (f.sources / "zero.tar").string();
    fs::create_symlink("/dev/zero", device);
    const std::string after = Mission("After");
    const std::vector<std::string> paths{fifoZip, fifoMis, device, f.Source("after.mis", after)};

    auto adding = std::async(std::launch::async, [&] { return f.Add(paths); });
    if (adding.wait_for(std::chrono::seconds{60}) != std::future_status::ready) {
        // Let a reader that waits for a writer go, so the test ends.
        for (const std::string& fifo : {fifoZip, fifoMis})
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        adding.wait();
        FAIL() << "the addition waited on a FIFO";
    }
    const TAddResult result = adding.get();

    EXPECT_THAT(Reasons(result), ElementsAre("pack.zip: Not a regular file", "pipe.mis: Not a regular file",
                                             "zero.tar: Not a regular file"));
    EXPECT_EQ(f.Folder(), (Files{{"after.mis", TBytes{after}}}));
}

// The archive reader itself refuses what is no regular file, without
// waiting: a name that was a file when the addition looked at it may be a
// FIFO by the time it is opened.
TEST(NotARegularFile, TheArchiveReaderRefusesAFifoOrADeviceItselfWithoutWaiting)
{
    TAddFixture f;
    const std::string fifo = (f.sources / "pack.zip").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = (f.sources / "zero.tar").string();
    fs::create_symlink("/dev/zero", device);
    for (const std::string& path : {fifo, device}) {
        SCOPED_TRACE(path);
        auto opening = std::async(std::launch::async, [&path] {
            kmfm::TArchiveReader reader;
            try {
                reader.Open(path);
            } catch (const kmfm::platform::EInOutError& e) {
                return std::string{e.what()};
            }
            return std::string{"opened"};
        });
        if (opening.wait_for(std::chrono::seconds{60}) != std::future_status::ready) {
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            opening.wait();
            FAIL() << "the reader waited on it";
        }
        const std::string said = opening.get();
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_NE(said.find("Not a regular file"), std::string::npos) << said;
    }
}

// An archive that adds nothing says why, once: none of its entries is a
// mission or a recording (archives inside it are not opened), or it is no
// archive at all. A file of zero bytes reads as an empty tar to the library.
TEST(NothingToAdd, EachArchiveThatGivesNoMissionSaysWhy)
{
    TAddFixture f;
    kmfm::test::WriteArchive((f.sources / "readme.zip").string(), "zip", "",
                             {{"docs/", "", Kind::Folder}, {"docs/readme.txt", "Read me."}});
    std::string inner;
    {
        const std::string path = (f.sources / "inner.zip").string();
        kmfm::test::WriteArchive(path, "zip", "", {{"a.mis", Mission("Inner")}});
        inner = kmfm::test::FileBytes(path);
        fs::remove(path);
    }
    kmfm::test::WriteArchive((f.sources / "nested.tar.gz").string(), "tar", "gzip",
                             {{"Missions.zip", inner}, {"More.7z", "7z"}});
    kmfm::test::WriteArchive((f.sources / "empty.7z").string(), "7z", "", {});
    const std::string zeros = f.Source("zeros.zip", std::string(64 * 1024, '\0'));
    // An entry named as a mission that cannot be taken has its own reason.
    kmfm::test::WriteArchive((f.sources / "linked.tar").string(), "tar", "",
                             {{"a.mis", "", Kind::SymbolicLink, "/etc/passwd"}});

    const TAddResult result = f.Add({(f.sources / "readme.zip").string(), (f.sources / "nested.tar.gz").string(),
                                     (f.sources / "empty.7z").string(), zeros, (f.sources / "linked.tar").string()});

    EXPECT_THAT(
        Reasons(result),
        ElementsAre("readme.zip: nothing in it is a mission or a recording",
                    "nested.tar.gz: nothing in it is a mission or a recording; archives inside an archive are not "
                    "opened",
                    "empty.7z: nothing in it is a mission or a recording",
                    "zeros.zip: not a mission, a recording or an archive", "a.mis in linked.tar: a link, not a file"));
    EXPECT_THAT(f.Folder(), IsEmpty());
}

// A zip keeps the truth about its entries in its central directory at the
// end. Cut before it, a streamed entry's size is only known once it is
// unpacked: those bytes count towards the archive's limit, and a cancel is
// seen while they are read, as for any other entry.
class StreamedZipCutShort : public testing::Test {
protected:
    // A mission, then an entry of zeros of the given size whose size the
    // zip does not tell before its data, then the directory cut off.
    std::string Archive(long long zeros)
    {
        const std::string path = (f.sources / "cut.zip").string();
        kmfm::test::WriteArchive(path, "zip", "",
                                 {{"first.mis", first},
                                  {"filler.bin", std::string(static_cast<std::size_t>(zeros), '\0'),
                                   Kind::StreamedFile},
                                  {"late.mis", Mission("Late")}});
        const std::string whole = kmfm::test::FileBytes(path);
        // The central directory starts at the last "PK\1\2" but one entry's.
        const std::size_t directory = whole.find("PK\x01\x02");
        EXPECT_NE(directory, std::string::npos);
        f.Source("cut.zip", whole.substr(0, directory));
        return path;
    }
    TAddFixture f;
    const std::string first = Mission("First");
};

TEST_F(StreamedZipCutShort, ItsUnpackedBytesCountTowardsTheLimit)
{
    const std::string archive = Archive(8 * MiB);
    const TAddResult result = f.Add({archive}, TAddLimits{64 * MiB, 4 * MiB, 100'000});

    EXPECT_THAT(Reasons(result), ElementsAre("cut.zip: holds more than 4 MiB; the archive was read no further"));
    EXPECT_EQ(f.Folder(), (Files{{"first.mis", TBytes{first}}}));
}

TEST_F(StreamedZipCutShort, ACancelIsAskedForAtLeastOncePerMiBWhileItsBytesAreRead)
{
    const long long zeros = 64 * MiB;
    const std::string archive = Archive(zeros);
    int asked = 0;
    int askedInside = 0;
    f.observer.cancelWhen = [&](const std::vector<std::string>& working) {
        ++asked;
        if (!working.empty() && working.back() == "first.mis in cut.zip")
            ++askedInside;
        return false;
    };
    const TAddResult result = f.Add({archive});

    // After first.mis nothing is reported until late.mis: every question
    // in between was asked while the zeros were read.
    EXPECT_GE(askedInside, zeros / MiB);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(f.Folder().count("first.mis"), 1u);
}

// An entry named as a mission but refused (a control character in its name)
// is still unpacked to be passed over: its bytes count towards the limit.
TEST(PassedOver, RefusedEntriesCountTowardsTheArchivesLimit)
{
    TAddFixture f;
    const std::string archive = (f.sources / "refused.tar.gz").string();
    kmfm::test::WriteArchive(archive, "tar", "gzip",
                             {{"a\x01.mis", std::string(600 * 1024, 'a')},
                              {"b\x01.mis", std::string(600 * 1024, 'b')},
                              {"late.mis", Mission("Late")}});
    const TAddResult result = f.Add({archive}, TAddLimits{64 * MiB, 1 * MiB, 100'000});

    EXPECT_THAT(Reasons(result), ElementsAre("a\x01.mis in refused.tar.gz: its name holds control characters",
                                             "b\x01.mis in refused.tar.gz: its name holds control characters",
                                             "refused.tar.gz: holds more than 1 MiB; the archive was read no further"));
    EXPECT_THAT(f.Folder(), IsEmpty());
}

// Every C0 control and DEL is refused in an entry's name, as a name typed in
// the rename dialog would be; bytes above DEL (UTF-8, or a Windows-1252 "\x80")
// are names like any other.
TEST(PassedOver, ControlCharactersAndDelAreRefusedOtherBytesAreNot)
{
    TAddFixture f;
    const std::string archive = (f.sources / "names.tar").string();
    kmfm::test::WriteArchive(archive, "tar", "",
                             {{"tab\t.mis", Mission("Tab")},
                              {"unit\x1f.mis", Mission("Unit")},
                              {"del\x7f.mis", Mission("Del")},
                              {"caf\xc3\xa9.mis", Mission("Cafe")},
                              {"\x80uro.mis", Mission("Euro")}});
    const TAddResult result = f.Add({archive});

    EXPECT_THAT(Reasons(result), ElementsAre("tab\t.mis in names.tar: its name holds control characters",
                                             "unit\x1f.mis in names.tar: its name holds control characters",
                                             "del\x7f.mis in names.tar: its name holds control characters"));
    EXPECT_EQ(f.Folder().count("caf\xc3\xa9.mis"), 1u);
    EXPECT_EQ(f.Folder().count("\x80uro.mis"), 1u);
    EXPECT_EQ(f.Folder().size(), 2u);
}

// The library's own words are not the player's: an encrypted archive says it
// is encrypted, a compressed tar cut short says it is cut short.
TEST(ArchiveMessages, EncryptedAndCutShortSayWhatTheyAre)
{
    TAddFixture f;
    // A zip whose entry is marked encrypted (bit 0 of its flags, in the
    // local header at offset 6 and the central header at offset 8).
    const std::string zipPath = (f.sources / "locked.zip").string();
    kmfm::test::WriteArchive(zipPath, "zip", "", {{"secret.mis", Mission("Secret")}});
    std::string zip = kmfm::test::FileBytes(zipPath);
    const std::size_t local = zip.find("PK\x03\x04");
    const std::size_t central = zip.find("PK\x01\x02");
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    zip[local + 6] = static_cast<char>(zip[local + 6] | 1);
    zip[central + 8] = static_cast<char>(zip[central + 8] | 1);
    f.Source("locked.zip", zip);
    const std::string sevenZip = (f.sources / "locked.7z").string();
    kmfm::test::WriteEncrypted7z(sevenZip, "secret.mis");

    std::vector<TArchiveEntry> entries;
    for (int i = 0; i < 4; ++i)
        entries.push_back({"m" + std::to_string(i) + ".mis", Mission("M" + std::to_string(i))});
    const std::string tgzPath = (f.sources / "cut.tar.gz").string();
    kmfm::test::WriteArchive(tgzPath, "tar", "gzip", entries);
    const std::string tgz = kmfm::test::FileBytes(tgzPath);
    struct TCut {
        const char* Name;
        std::size_t Length;
    };
    // Just past the gzip header (10 bytes), and inside the compressed data.
    for (const TCut& cut : {TCut{"head.tar.gz", 12}, TCut{"half.tar.gz", tgz.size() / 2}})
        f.Source(cut.Name, tgz.substr(0, cut.Length));

    const TAddResult result =
        f.Add({zipPath, sevenZip, (f.sources / "head.tar.gz").string(), (f.sources / "half.tar.gz").string()});

    ASSERT_EQ(result.Skipped.size(), 4u) << ::testing::PrintToString(Reasons(result));
    const std::vector<std::pair<std::string, std::string>> expected{{"locked.zip", "the archive is encrypted"},
                                                                    {"locked.7z", "the archive is encrypted"},
                                                                    {"head.tar.gz", "the archive is cut short"},
                                                                    {"half.tar.gz", "the archive is cut short"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.Skipped[i].Name, expected[i].first);
        EXPECT_THAT(result.Skipped[i].Reason, ::testing::StartsWith(expected[i].second)) << expected[i].first;
    }
    for (const auto& [name, bytes] : f.Folder())
        EXPECT_THAT(name, ::testing::MatchesRegex("m[0-3]\\.mis"));
}

} // namespace
