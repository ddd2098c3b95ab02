// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The program's own path and the path helpers the settings file is found by.
#include "platform/ProgramPath.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace kmfm::platform {
namespace {

using test::TEnvVar;

TEST(PathHelpers, SplitAndChangeExtension)
{
    struct TCase {
        const char* path;
        const char* folder;
        const char* name;
        const char* ini;
    };
    const TCase cases[] = {
        {"/opt/kmfm/kmfm", "/opt/kmfm/", "kmfm", "/opt/kmfm/kmfm.ini"},
        {"/opt/kmfm/KMFM.exe", "/opt/kmfm/", "KMFM.exe", "/opt/kmfm/KMFM.ini"},
        {"/opt/kmfm.d/kmfm", "/opt/kmfm.d/", "kmfm", "/opt/kmfm.d/kmfm.ini"},
        {"/opt/a.tar.gz", "/opt/", "a.tar.gz", "/opt/a.tar.ini"},
        {"/kmfm", "/", "kmfm", "/kmfm.ini"},
        {"kmfm", "", "kmfm", "kmfm.ini"},
        {"/opt/kmfm/", "/opt/kmfm/", "", "/opt/kmfm/.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ChangeFileExt(c.path, ".ini"), c.ini);
    }
}

TEST(PathHelpers, ExcludeTrailingPathDelimiterKeepsTheRoot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/p/.wine/", "/home/p/.wine"}, {"/a//", "/a"}, {"/a", "/a"}, {"/", "/"}, {"//", "/"}, {"", ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ExcludeTrailingPathDelimiter(path), expected) << path;
}

TEST(HomeDirTest, FromHomeWithoutFinalSeparator)
{
    const TEnvVar home{"HOME", "/home/player/"};
    EXPECT_EQ(HomeDir(), "/home/player");
}

TEST(HomeDirTest, FromThePasswordDatabaseWithoutHome)
{
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir)
        GTEST_SKIP() << "no password entry for this user";
    std::string expected = entry->pw_dir;
    while (!expected.empty() && expected.back() == '/')
        expected.pop_back();
    const TEnvVar home{"HOME", nullptr};
    EXPECT_EQ(HomeDir(), expected);
    // A relative HOME would follow the working directory; the account's home
    // is taken instead, as for no HOME at all.
    for (const char* relative : {"home", "./home", "~"}) {
        home.Set(relative);
        EXPECT_EQ(HomeDir(), expected) << relative;
    }
}

TEST(ProgramPathTest, TestingOverrideAndBack)
{
    const std::string real = ProgramPath();
    SetProgramPathForTesting("/tmp/somewhere/kmfm");
    EXPECT_EQ(ProgramPath(), "/tmp/somewhere/kmfm");
    SetProgramPathForTesting("");
    EXPECT_EQ(ProgramPath(), real);
}

// Run only as the child of the next test: writes ProgramPath() to a file.
TEST(ProgramPathTest, ReportForParent)
{
    const char* out = std::getenv("KMFM_REPORT_PROGRAM_PATH");
    if (!out)
        GTEST_SKIP() << "helper of RealPathThroughALink";
    std::ofstream{out} << ProgramPath();
}

TEST(ProgramPathTest, RealPathThroughALink)
{
    const std::string self = ProgramPath();
    ASSERT_TRUE(std::filesystem::path{self}.is_absolute());
    EXPECT_EQ(std::filesystem::canonical(self).string(), self);

    // Started through a link, the program still finds its settings beside the
    // real file, not beside the link.
    const test::TTempDir dir;
    const auto link = dir.Path() / "kmfm";
    std::filesystem::create_symlink(self, link);
    const auto report = dir.Path() / "report.txt";
    const std::string command = "KMFM_REPORT_PROGRAM_PATH='" + report.string() + "' '" + link.string() +
                                "' --gtest_filter=ProgramPathTest.ReportForParent >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(test::FileBytes(report), self);
}

} // namespace
} // namespace kmfm::platform
