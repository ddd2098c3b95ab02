// A new file in a folder: invisible under its name until placed, never
// replacing what has the name, gone when not placed; both ways of making it
// (unnamed, and the hidden temporary name used where the file system has no
// unnamed files).
#include "platform/NewFile.h"
#include "platform/Errors.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kmfm::platform::TFolder;
using kmfm::platform::TNewFile;
using kmfm::test::FileBytes;
using kmfm::test::FolderEntries;
using kmfm::test::TTempDir;

namespace {

class NewFile : public ::testing::TestWithParam<TNewFile::TKind> {};

TEST_P(NewFile, IsNamedOnlyWhenPlacedAndNeverReplaces)
{
    TTempDir dir;
    dir.Write("taken.mis", "old");
    const TFolder folder{dir.Path().string()};
    {
        TNewFile file{folder, GetParam()};
        file.Write("new bytes", 9);
        file.Flush();
        // Hidden names start with a dot; nothing has the wanted name yet.
        for (const std::string& name : FolderEntries(dir.Path()))
            EXPECT_TRUE(name == "taken.mis" || name[0] == '.') << name;
        EXPECT_EQ(FileBytes(file.ReadPath()), "new bytes");
        EXPECT_FALSE(file.Place("taken.mis"));
        EXPECT_EQ(FileBytes(dir.Path() / "taken.mis"), "old");
        EXPECT_FALSE(file.SameAs("taken.mis"));
        EXPECT_TRUE(file.Place("fresh.mis"));
        EXPECT_TRUE(file.SameAs("fresh.mis"));
    }
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"fresh.mis", "taken.mis"}));
    EXPECT_EQ(FileBytes(dir.Path() / "fresh.mis"), "new bytes");
}

TEST_P(NewFile, NotPlacedLeavesNothing)
{
    TTempDir dir;
    const TFolder folder{dir.Path().string()};
    {
        TNewFile file{folder, GetParam()};
        file.Write("partial", 7);
    }
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewFile, ::testing::Values(TNewFile::TKind::Unnamed, TNewFile::TKind::Hidden),
                         [](const auto& kind) {
                             return std::string{kind.param == TNewFile::TKind::Unnamed ? "Unnamed" : "Hidden"};
                         });

TEST(NewFileFolder, NotWritableSaysWhy)
{
    TTempDir dir;
    try {
        kmfm::platform::CheckFolderWritable((dir.Path() / "missing").string());
        FAIL() << "no error";
    } catch (const kmfm::platform::EInOutError& e) {
        EXPECT_EQ(e.Reason(), "No such file or directory");
    }
    EXPECT_NO_THROW(kmfm::platform::CheckFolderWritable(dir.Path().string()));
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

} // namespace
