// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// How kmfm-list fails: output that cannot be written, a DIR that cannot be
// used, a FILE that is not a regular file. Each case runs the built program.
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolProcess.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kmfm {
namespace {

namespace fs = std::filesystem;
using test::RunKmfmList;
using test::TStdout;
using test::TToolRun;

std::string Joined(const std::vector<std::string>& args)
{
    std::string out;
    for (const auto& a : args)
        out += "[" + a + "]";
    return out;
}

std::string Flight(const std::string& title)
{
    tools::TFlight f;
    f.WingSize = 2;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}};
    return tools::TMissionWriter{}.Title(title).Briefing("Go.").Flight(f).Bytes();
}

// The messages glibc gives for the failures each way of losing the output
// causes: ENOSPC, EBADF, EPIPE.
struct TLostOutput {
    TStdout how;
    const char* reason;
};
constexpr TLostOutput LostOutputs[] = {
    {TStdout::FullDevice, "No space left on device"},
    {TStdout::Closed, "Bad file descriptor"},
    {TStdout::BrokenPipe, "Broken pipe"},
};

TEST(KmfmListWriteErrors, EveryModeThatPrintsFailsWithTheSystemsReason)
{
    test::TTempDir dir;
    const std::string file = dir.Write("a.mis", Flight("Alpha"));
    const std::vector<std::vector<std::string>> modes = {
        {dir.Dir()},
        {"--json", dir.Dir()},
        {"--info", file},
        {"--info", "--json", file},
        {"--help"},
        {"--route", file},
        {"--route", "--json", file},
        {"--route", "--svg", file},
    };
    for (const auto& args : modes) {
        ASSERT_EQ(RunKmfmList(args).Status, 0) << Joined(args);
        for (const auto& lost : LostOutputs) {
            const TToolRun run = RunKmfmList(args, {.Stdout = lost.how});
            EXPECT_EQ(run.Status, 1) << Joined(args) << " " << lost.reason;
            EXPECT_EQ(run.Err, std::string{"kmfm-list: write error: "} + lost.reason + "\n") << Joined(args);
        }
    }
}

// A usage error prints nothing on standard output, so there is nothing to
// lose: it stays a usage error, with its message.
TEST(KmfmListWriteErrors, AUsageErrorStaysAUsageError)
{
    for (const auto& lost : LostOutputs) {
        const TToolRun run = RunKmfmList({"--bogus"}, {.Stdout = lost.how});
        EXPECT_EQ(run.Status, 2) << lost.reason;
        EXPECT_EQ(run.Err.rfind("kmfm-list: unknown option --bogus\n", 0), 0u) << run.Err;
        EXPECT_EQ(run.Err.find("write error"), std::string::npos) << run.Err;
    }
}

// Once the output is gone the rest of the files are not read: a missing file
// at the end is never reached, and the write error is the one message. The
// tool exits on its own instead of reading on for nobody.
TEST(KmfmListWriteErrors, InfoStopsReadingOnceTheOutputIsGone)
{
    test::TTempDir dir;
    const std::string file = dir.Write("a.mis", Flight(std::string(300, 'T')));
    std::vector<std::string> args{"--info"};
    args.insert(args.end(), 200, file);
    args.push_back(dir.Dir() + "missing.mis");
    const TToolRun run = RunKmfmList(args, {.Stdout = TStdout::BrokenPipe});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "kmfm-list: write error: Broken pipe\n");
}

// A DIR that is missing or not a folder is a usage error (2); a DIR that
// exists but cannot be looked at or listed is a failure (1) with the
// system's reason.
TEST(KmfmListDir, EachFailureGivesItsReasonAndStatus)
{
    test::TTempDir tmp;
    const std::string file = tmp.Write("plain.mis", Flight("x"));
    fs::create_symlink(tmp.Path() / "loop-b", tmp.Path() / "loop-a");
    fs::create_symlink(tmp.Path() / "loop-a", tmp.Path() / "loop-b");
    // Only an ordinary user meets these permission bits, so the cases run
    // as one, with the temporary folder open to every user.
    fs::permissions(tmp.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    tmp.Write("closed/inner/a.mis", Flight("x"));
    tmp.Write("unlisted/a.mis", Flight("x"));
    fs::permissions(tmp.Path() / "closed", fs::perms::none);
    fs::permissions(tmp.Path() / "unlisted", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    const struct {
        std::string dir;
        int status;
        std::string message;
    } cases[] = {
        {tmp.Dir() + "missing", 2, "no such directory"},
        {tmp.Dir() + "missing/deeper", 2, "no such directory"},
        {file, 2, "not a directory"},
        {file + "/deeper", 2, "not a directory"},
        {tmp.Dir() + "loop-a", 1, "Too many levels of symbolic links"},
        {tmp.Dir() + std::string(300, 'n'), 1, "File name too long"},
        {tmp.Dir() + "closed/inner", 1, "Permission denied"},
        {tmp.Dir() + "unlisted", 1, "cannot list the directory: Permission denied"},
    };
    for (const auto& c : cases) {
        for (const bool json : {false, true}) {
            std::vector<std::string> args{c.dir};
            if (json)
                args.insert(args.begin(), "--json");
            const TToolRun run = RunKmfmList(args, {.AsOrdinaryUser = true});
            if (run.Status == test::CannotDropRoot)
                GTEST_SKIP() << "cannot run as an ordinary user";
            EXPECT_EQ(run.Status, c.status) << c.message;
            EXPECT_EQ(run.Out, "") << c.message;
            EXPECT_EQ(run.Err, "kmfm-list: " + c.dir + ": " + c.message + "\n");
        }
    }
}

// Opening a FIFO for reading waits for a writer, and a device reads on for
// ever or yields whatever it holds: neither is a mission file. Each is
// refused by name and the files after it are still read.
TEST(KmfmListInfo, AFileThatIsNotARegularFileIsRefusedByName)
{
    test::TTempDir dir;
    const std::string fifo = dir.Dir() + "pipe.mis";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = dir.Write("a.mis", Flight("Alpha"));
    for (const std::string& odd : {fifo, std::string{"/dev/zero"}}) {
        const TToolRun text = RunKmfmList({"--info", odd, good});
        EXPECT_EQ(text.Status, 1) << odd;
        EXPECT_EQ(text.Err, "kmfm-list: " + odd + ": Not a regular file\n");
        EXPECT_EQ(text.Out.rfind("File:      " + good + "\n", 0), 0u) << text.Out;

        const TToolRun json = RunKmfmList({"--info", "--json", odd, good});
        EXPECT_EQ(json.Status, 1) << odd;
        EXPECT_EQ(json.Out.rfind("{\"FileName\": \"" + odd + "\", \"Error\": \"" + odd +
                                     ": Not a regular file\"}\n"
                                     "{\"FileName\": \"" +
                                     good + "\", \"StartTime\": ",
                                 0),
                  0u)
            << json.Out;
    }
}

// A FILE that is a folder or a loop of links is named with the system's
// own reason, as the listing mode names a DIR it cannot use.
TEST(KmfmListInfo, AFileThatCannotBeOpenedGivesTheSystemsReason)
{
    test::TTempDir tmp;
    fs::create_directory(tmp.Path() / "folder.mis");
    fs::create_symlink(tmp.Path() / "loop-b.mis", tmp.Path() / "loop-a.mis");
    fs::create_symlink(tmp.Path() / "loop-a.mis", tmp.Path() / "loop-b.mis");
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {tmp.Dir() + "folder.mis", "Is a directory"},
        {tmp.Dir() + "loop-a.mis", "Too many levels of symbolic links"},
        {tmp.Write("plain.mis", "x") + "/inner.mis", "Not a directory"},
    };
    for (const auto& c : cases) {
        const TToolRun text = RunKmfmList({"--info", c.file});
        EXPECT_EQ(text.Status, 1) << c.file;
        EXPECT_EQ(text.Err, "kmfm-list: " + c.file + ": " + c.reason + "\n");
        const TToolRun json = RunKmfmList({"--info", "--json", c.file});
        EXPECT_EQ(json.Out, "{\"FileName\": \"" + c.file + "\", \"Error\": \"" + c.file + ": " + c.reason + "\"}\n");
    }
}

// What the tool prints and what it says on standard error arrive in the order
// it found them when both go to one place (a terminal, "2>&1"): a failure is
// never printed before the files listed ahead of it.
TEST(KmfmListOutput, MessagesFollowWhatWasPrintedBeforeThem)
{
    test::TTempDir tmp;
    const std::string good = tmp.Write("a.mis", Flight("Alpha"));
    const std::string cut = tmp.Write("b.mis", Flight("Bravo").substr(0, 20));

    const TToolRun listing = RunKmfmList({"--json", tmp.Dir()}, {.Stdout = TStdout::Merged});
    EXPECT_EQ(listing.Status, 1);
    const std::size_t row = listing.Err.find("\"MisName\": \"Alpha\"");
    const std::size_t failure = listing.Err.find("kmfm-list: " + cut + ": Read beyond end of file\n");
    ASSERT_NE(row, std::string::npos) << listing.Err;
    ASSERT_NE(failure, std::string::npos) << listing.Err;
    EXPECT_LT(row, failure) << listing.Err;

    const TToolRun info = RunKmfmList({"--info", good, cut, good}, {.Stdout = TStdout::Merged});
    EXPECT_EQ(info.Status, 1);
    const std::size_t first = info.Err.find("Title:     Alpha\n");
    const std::size_t message = info.Err.find("kmfm-list: " + cut + ": Read beyond end of file\n");
    const std::size_t second = info.Err.rfind("Title:     Alpha\n");
    ASSERT_NE(message, std::string::npos) << info.Err;
    EXPECT_LT(first, message) << info.Err;
    EXPECT_LT(message, second) << info.Err;
}

// Control characters in a downloaded file's name, title or briefing would
// reach the terminal and could set its title, clear it or forge lines. In
// every text the tool prints (tables, info blocks, messages) each one is a
// blank; C1 controls (0x9d is OSC once it is read as Windows-1252) too.
TEST(KmfmListOutput, ControlCharactersFromFilesNeverReachTheTerminal)
{
    test::TTempDir tmp;
    tools::TFlight f;
    f.WingSize = 2;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}};
    const std::string name = "e\x1b]0;owned\x07.mis";
    const std::string file =
        tmp.Write(name,
                  tools::TMissionWriter{}.Title("T\x1b[2J\x9d!").Briefing("B\x1b[1A\x7f\r\nnext").Flight(f).Bytes());
    const std::string shownName = "e ]0;owned .mis";
    tmp.Write("cut\x1b[31m.mis", Flight("x").substr(0, 20));
    const std::string missing = tmp.Dir() + "gone\x1b[H.mis";

    const auto expectClean = [](const std::string& text, const std::string& what) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto u = static_cast<unsigned char>(text[i]);
            const bool c1 = u == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(text[i + 1]) <= 0x9f;
            EXPECT_FALSE((u < 0x20 && u != '\n') || u == 0x7f || c1)
                << what << ": byte " << int(u) << " at " << i << " in " << testing::PrintToString(text);
        }
    };

    const TToolRun info = RunKmfmList({"--info", file, missing});
    EXPECT_EQ(info.Status, 1);
    EXPECT_EQ(info.Out.rfind("File:      " + tmp.Dir() + shownName +
                                 "\n"
                                 "Title:     T [2J !\n"
                                 "Briefing:  B [1A \n"
                                 "           next\n",
                             0),
              0u)
        << testing::PrintToString(info.Out);
    EXPECT_EQ(info.Err, "kmfm-list: " + tmp.Dir() + "gone [H.mis: File not found\n");
    expectClean(info.Out, "--info");
    expectClean(info.Err, "--info's message");

    const TToolRun table = RunKmfmList({tmp.Dir()});
    EXPECT_EQ(table.Status, 1);
    EXPECT_NE(table.Out.find("T [2J !"), std::string::npos) << table.Out;
    EXPECT_NE(table.Out.find(shownName), std::string::npos) << table.Out;
    EXPECT_EQ(table.Err, "kmfm-list: " + tmp.Dir() + "cut [31m.mis: Read beyond end of file\n");
    expectClean(table.Out, "table");

    const TToolRun usage = RunKmfmList({"--\x1b]2;x\x07"});
    EXPECT_EQ(usage.Status, 2);
    expectClean(usage.Err, "usage error");
    const TToolRun noDir = RunKmfmList({tmp.Dir() + "no\x1b[2Jdir"});
    EXPECT_EQ(noDir.Err, "kmfm-list: " + tmp.Dir() + "no [2Jdir: no such directory\n");
}

// The suite may live where other users cannot enter (a root user's home is
// mode 700); a test that runs kmfm-list as an ordinary user still runs it.
TEST(KmfmListAsOrdinaryUser, RunsWhenTheBuildLiesInAFolderClosedToOthers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give its rights up for another user";
    test::TTempDir closed;
    fs::permissions(closed.Path(), fs::perms::owner_all);
    fs::copy_file(test::BinDir() + "/kmfm-list", closed.Path() / "kmfm-list");
    const test::TEnvVar bin{"KMFM_BIN_DIR", closed.Path().string()};
    const TToolRun run = RunKmfmList({"--help"}, {.AsOrdinaryUser = true});
    ASSERT_NE(run.Status, test::CannotDropRoot) << run.Err;
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("usage: kmfm-list", 0), 0u) << run.Out;
}

} // namespace
} // namespace kmfm
