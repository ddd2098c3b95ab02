// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/mission/LoadHelpers.h"

#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace kmfm {
namespace {

using platform::EInOutError;
using tools::TFlight;
using tools::TMissionWriter;

// Loads path and returns the error raised (fails the test when none is).
EInOutError LoadError(TMission& m, const std::string& path)
{
    try {
        m.Load(path);
    } catch (const EInOutError& e) {
        return e;
    }
    ADD_FAILURE() << path << " loaded without an error";
    return EInOutError{0, "", path};
}

void ExpectFailure(const std::string& path, int code, const std::string& reason)
{
    TMission m;
    const EInOutError e = LoadError(m, path);
    EXPECT_EQ(e.ErrorCode(), code) << path;
    EXPECT_EQ(e.Reason(), reason) << path;
    EXPECT_EQ(e.FileName(), path);
    EXPECT_EQ(std::string{e.what()}, path + ": " + reason);
}

int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::string RichFile()
{
    TFlight f;
    f.WingSize = 2;
    f.MisType = 4;
    f.PreItems = 2;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 0}};
    return TMissionWriter{}
        .StartTime(400000)
        .Side(1)
        .MisClass(2)
        .Title("Cut")
        .Briefing("Short\r\n")
        .RawChunk("\x05xyz")
        .Flight(f)
        .Weather(true)
        .Bytes();
}

TEST(LoadErrors, AFileCutShortAtAnyOffsetIsReadBeyondEndOfFile)
{
    const std::string full = RichFile();
    test::TTempDir dir;
    const int before = OpenDescriptors();
    for (std::size_t size = 0; size < full.size(); ++size) {
        SCOPED_TRACE(size);
        ExpectFailure(dir.Write("cut.mis", full.substr(0, size)), EInOutError::ReadBeyondEnd,
                      "Read beyond end of file");
    }
    EXPECT_EQ(OpenDescriptors(), before) << "a failed load left its file open";
    TMission m;
    m.Load(dir.Write("whole.mis", full));
    EXPECT_EQ(m.WingSize, 2);
}

TEST(LoadErrors, AStreamWithoutTerminatorOrWithAnOverlongLengthFails)
{
    test::TTempDir dir;
    ExpectFailure(dir.Write("a.mis", TMissionWriter{}.Weather(true).Terminator(false).Bytes()),
                  EInOutError::ReadBeyondEnd, "Read beyond end of file");
    ExpectFailure(dir.Write("b.mis", TMissionWriter{}.RawChunkWithLength(100, "short").Bytes()),
                  EInOutError::ReadBeyondEnd, "Read beyond end of file");
    ExpectFailure(dir.Write("c.mis", TMissionWriter{}.Title("abc").TitleLength(60000).Bytes()),
                  EInOutError::ReadBeyondEnd, "Read beyond end of file");
    ExpectFailure(dir.Write("d.mis", TMissionWriter{}.Title("abc").Terminator(false).Bytes()),
                  EInOutError::ReadBeyondEnd, "Read beyond end of file");
}

TEST(LoadErrors, FieldsReadBeforeTheFailureKeepTheFailedFilesValues)
{
    test::TTempDir dir;
    TMission m;
    m.Load(dir.Write("good.mis", TMissionWriter{}.Title("Good").Briefing("Old").StartTime(1).Bytes()));
    // Cut in the middle of the briefing: header and title are the new file's.
    const std::string cut = TMissionWriter{}.StartTime(2).Side(3).Title("New").Briefing("Never seen").CutAt(55).Bytes();
    LoadError(m, dir.Write("cut.mis", cut));
    EXPECT_EQ(m.StartTime, 2);
    EXPECT_EQ(m.Side, 3);
    EXPECT_EQ(m.Title, "New");
    EXPECT_EQ(m.Briefing, "Old");

    // The reset of WingSize and Cloudy comes after the first six bytes and
    // before the header: a file cut inside those bytes leaves them alone.
    TFlight f;
    f.WingSize = 3;
    m.Load(dir.Write("flight.mis", TMissionWriter{}.Flight(f).Weather(true).Bytes()));
    const std::string header = TMissionWriter{}.HeaderByte(6, 0x34).HeaderByte(7, 0x12).Bytes();
    LoadError(m, dir.Write("five.mis", header.substr(0, 5)));
    EXPECT_EQ(m.WingSize, 3);
    EXPECT_EQ(m.Cloudy, 1);
    LoadError(m, dir.Write("six.mis", header.substr(0, 6)));
    EXPECT_EQ(m.WingSize, 0);
    EXPECT_EQ(m.Cloudy, 0);
    LoadError(m, dir.Write("eight.mis", header.substr(0, 8)));
    EXPECT_EQ(m.HeaderWord, 0x1234u);
}

TEST(LoadErrors, FilesThatCannotBeOpenedNameTheFailure)
{
    test::TTempDir dir;
    ExpectFailure(dir.Dir() + "missing.mis", EInOutError::FileNotFound, "File not found");
    ExpectFailure(dir.Dir() + "no-such-folder/missing.mis", EInOutError::PathNotFound, "Path not found");
    const std::string file = dir.Write("plain.mis", RichFile());
    ExpectFailure(file + "/inside.mis", EInOutError::PathNotFound, "Path not found");
    std::filesystem::create_directory(dir.Path() / "folder.mis");
    ExpectFailure(dir.Dir() + "folder.mis", EInOutError::AccessDenied, "File access denied");
    ExpectFailure("", EInOutError::FileNotFound, "File not found");
}

TEST(LoadErrors, AnUnreadableFileIsAccessDenied)
{
    test::TTempDir dir;
    const std::string file = dir.Write("locked.mis", RichFile());
    std::filesystem::permissions(file, std::filesystem::perms::none);
    if (geteuid() != 0) {
        ExpectFailure(file, EInOutError::AccessDenied, "File access denied");
        return;
    }
    // Permissions do not stop root: try as an ordinary user in a child process.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    EXPECT_EXIT(
        {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                std::_Exit(3);
            TMission m;
            try {
                m.Load(file);
            } catch (const EInOutError& e) {
                std::_Exit(e.what() == file + ": File access denied" ? 0 : 1);
            }
            std::_Exit(2);
        },
        testing::ExitedWithCode(0), "");
}

TEST(LoadErrors, SystemErrorsMapToTheirReasons)
{
    const struct {
        int errnoValue;
        int code;
        std::string reason;
    } cases[] = {
        {ENOENT, EInOutError::FileNotFound, "File not found"},
        {ENOTDIR, EInOutError::PathNotFound, "Path not found"},
        {EACCES, EInOutError::AccessDenied, "File access denied"},
        {EPERM, EInOutError::AccessDenied, "File access denied"},
        {EISDIR, EInOutError::AccessDenied, "File access denied"},
        {EMFILE, EInOutError::TooManyOpenFiles, "Too many open files"},
        {ENFILE, EInOutError::TooManyOpenFiles, "Too many open files"},
        {ENAMETOOLONG, EInOutError::InvalidFileName, "Invalid filename"},
        {EIO, EInOutError::DiskReadError, "Disk read error"},
        {ENXIO, ENXIO, std::strerror(ENXIO)},
    };
    for (const auto& c : cases) {
        try {
            platform::RaiseInOutError(c.errnoValue, "m.mis");
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.errnoValue;
            EXPECT_EQ(std::string{e.what()}, "m.mis: " + c.reason);
        }
    }
}

TEST(LoadErrors, RunningOutOfDescriptorsIsTooManyOpenFiles)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks need descriptors and misreport without them.
    GTEST_SKIP() << "not under the sanitizers";
#endif
    test::TTempDir dir;
    const std::string file = dir.Write("ok.mis", RichFile());
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    // Use up every descriptor below a small limit, then try to load.
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 2);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        held.push_back(fd);
    TMission m;
    const EInOutError e = LoadError(m, file);
    for (const int fd : held)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(e.ErrorCode(), EInOutError::TooManyOpenFiles);
    EXPECT_EQ(std::string{e.what()}, file + ": Too many open files");
}

TEST(Errors, MessagesOfTheOtherPlatformErrors)
{
    EXPECT_STREQ(platform::EFOpenError("/x/Media/a.bmp", "File not found").what(),
                 "Cannot open file \"/x/Media/a.bmp\". File not found");
    EXPECT_EQ(EInOutError::ReasonText(EInOutError::TooManyOpenFiles), "Too many open files");
    EXPECT_EQ(EInOutError::ReasonText(EInOutError::AccessDenied), "File access denied");
    EXPECT_STREQ(platform::EOverflow{}.what(), "Floating point overflow");
}

} // namespace
} // namespace kmfm
