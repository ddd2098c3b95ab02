// How kmfm-list fails: output that cannot be written, a DIR that cannot be
// used, a FILE that is not a regular file. Each case runs the built program.
#include "tests/support/TempDir.h"
#include "tests/tools/ToolProcess.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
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
        {dir.Dir()}, {"--json", dir.Dir()}, {"--info", file}, {"--info", "--json", file}, {"--help"},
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
        EXPECT_EQ(json.Out.rfind("{\"File\": \"" + odd + "\", \"Error\": \"" + odd +
                                     ": Not a regular file\"}\n"
                                     "{\"File\": \"" +
                                     good + "\", \"Title\": \"Alpha\"",
                                 0),
                  0u)
            << json.Out;
    }
}

} // namespace
} // namespace kmfm
