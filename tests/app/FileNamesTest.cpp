// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// A rename keeps the extension after the name's last dot, whatever dots come
// before it: "Op.Dawn.v2.mis" renamed to "Dusk" is "Dusk.mis".
#include "app/FileActions.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kmfm {
namespace {

TEST(FileNames, ARenameKeepsOnlyWhatFollowsTheLastDot)
{
    struct TCase {
        std::string Name;
        std::string Stem; // what the player edits
        std::string NewBase;
        std::string Renamed;
    };
    const std::vector<TCase> cases{
        {"a.b.mis", "a.b", "c", "c.mis"},
        {"Op.Dawn.v2.TRK", "Op.Dawn.v2", "Dusk.v3", "Dusk.v3.TRK"},
        {"plain.mis", "plain", "x.y", "x.y.mis"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const test::TTempDir dir;
        dir.Write(c.Name, "bytes of " + c.Name);
        EXPECT_EQ(NameWithoutExtension(c.Name), c.Stem);
        EXPECT_EQ(RenameKeepingExtension(dir.Dir(), c.Name, c.NewBase), c.Renamed);
        EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{c.Renamed});
        EXPECT_EQ(test::FileBytes(dir.Path() / c.Renamed), "bytes of " + c.Name);
    }
}

} // namespace
} // namespace kmfm
