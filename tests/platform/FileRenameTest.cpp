// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Renames that never replace a file: with the kernel's flag and with the
// link-then-unlink way of file systems that refuse it, including a file that
// appears between the caller's own look and the rename.
#include "platform/FileRename.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;

struct TMethod {
    const char* name;
    std::function<void(const std::string&, const std::string&)> rename;
};

const std::vector<TMethod>& Methods()
{
    static const std::vector<TMethod> methods{{"flag", RenameNoReplace}, {"link", RenameByLink}};
    return methods;
}

class FileRenameTest : public testing::Test {
protected:
    void TearDown() override { SetBeforeRenameHookForTesting({}); }
    test::TTempDir temp_;
};

TEST_F(FileRenameTest, RenamesToAFreeNameKeepingTheBytes)
{
    for (const TMethod& method : Methods()) {
        SCOPED_TRACE(method.name);
        const std::string from = temp_.Write(std::string{"a-"} + method.name + ".mis", "mission bytes");
        const std::string to = temp_.Dir() + "B " + method.name + " #2.mis";
        method.rename(from, to);
        EXPECT_FALSE(fs::exists(from));
        EXPECT_EQ(FileBytes(to), "mission bytes");
    }
}

TEST_F(FileRenameTest, RefusalsLeaveEveryFileAsItWas)
{
    for (const TMethod& method : Methods()) {
        SCOPED_TRACE(method.name);
        const std::string from = temp_.Write("old.mis", "old");
        const std::string taken = temp_.Write("taken.mis", "someone else's");
        struct TCase {
            std::string from, to;
            int expected;
        };
        const std::vector<TCase> cases{
            {from, taken, EEXIST},
            {temp_.Dir() + "gone.mis", temp_.Dir() + "new.mis", ENOENT},
            {from, temp_.Dir() + "no-such-folder/new.mis", ENOENT},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.to);
            try {
                method.rename(c.from, c.to);
                ADD_FAILURE() << "renamed";
            } catch (const ERenameError& error) {
                EXPECT_EQ(error.Errno(), c.expected);
                // The message names both files.
                EXPECT_NE(std::string{error.what()}.find(c.from), std::string::npos);
                EXPECT_NE(std::string{error.what()}.find(c.to), std::string::npos);
            }
            EXPECT_EQ(FileBytes(from), "old");
            EXPECT_EQ(FileBytes(taken), "someone else's");
            EXPECT_FALSE(fs::exists(temp_.Dir() + "new.mis"));
        }
        fs::remove(from);
        fs::remove(taken);
    }
}

TEST_F(FileRenameTest, AFileThatAppearsJustBeforeTheRenameIsNeverReplaced)
{
    const std::string from = temp_.Write("old.mis", "old");
    const std::string to = temp_.Dir() + "new.mis";
    ASSERT_FALSE(fs::exists(to)); // the caller's own look: the name is free
    SetBeforeRenameHookForTesting([&] { temp_.Write("new.mis", "arrived meanwhile"); });
    try {
        RenameNoReplace(from, to);
        ADD_FAILURE() << "renamed over the new file";
    } catch (const ERenameError& error) {
        EXPECT_EQ(error.Errno(), EEXIST);
    }
    EXPECT_EQ(FileBytes(to), "arrived meanwhile");
    EXPECT_EQ(FileBytes(from), "old");
}

TEST_F(FileRenameTest, TheLinkWayRefusesAFolderAndLeavesNoSecondName)
{
    const fs::path folder = temp_.Path() / "folder.mis";
    fs::create_directory(folder);
    EXPECT_THROW(RenameByLink(folder.string(), temp_.Dir() + "other.mis"), ERenameError);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(temp_.Dir() + "other.mis"));
}

} // namespace
} // namespace kmfm::platform
