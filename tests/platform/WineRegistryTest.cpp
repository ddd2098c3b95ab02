// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// What a Wine prefix's system.reg registers for an extension, and which
// names Wine's start can hand on.
#include "platform/WineRegistry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kmfm::platform {
namespace {

// As Wine 8 writes the file (keys with doubled backslashes, a time line,
// "@" for the default value, escaped quotes and backslashes).
constexpr const char* Head = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";

TEST(WineOpenCommandTest, TheProgIdsOpenCommand)
{
    const struct {
        const char* what;
        std::string body;
        const char* extension;
        std::string command;
    } cases[] = {
        {"registered",
         "[Software\\\\Classes\\\\.mis] 1798103734\n#time=1dd9\n@=\"Korvane.Mission\"\n\n"
         "[Software\\\\Classes\\\\Korvane.Mission\\\\shell\\\\open\\\\command] 1798103735\n#time=1dd9\n"
         "@=\"\\\"C:\\\\Korvane\\\\korvane.exe\\\" \\\"%1\\\"\"\n",
         ".mis", "\"C:\\Korvane\\korvane.exe\" \"%1\""},
        {"letter case differs",
         "[Software\\\\Classes\\\\.MIS] 1\n@=\"KORVANE.Mission\"\n\n"
         "[software\\\\classes\\\\korvane.mission\\\\Shell\\\\Open\\\\Command] 1\n@=\"k.exe %1\"\n",
         ".Mis", "k.exe %1"},
        {"the default verb",
         "[Software\\\\Classes\\\\.mis] 1\n@=\"K\"\n\n[Software\\\\Classes\\\\K\\\\shell] 1\n@=\"fly\"\n\n"
         "[Software\\\\Classes\\\\K\\\\shell\\\\fly\\\\command] 1\n@=\"fly.exe %1\"\n\n"
         "[Software\\\\Classes\\\\K\\\\shell\\\\open\\\\command] 1\n@=\"open.exe %1\"\n",
         ".mis", "fly.exe %1"},
        {"open before the other verbs",
         "[Software\\\\Classes\\\\.mis] 1\n@=\"K\"\n\n"
         "[Software\\\\Classes\\\\K\\\\shell\\\\edit\\\\command] 1\n@=\"edit.exe\"\n\n"
         "[Software\\\\Classes\\\\K\\\\shell\\\\open\\\\command] 1\n@=\"open.exe\"\n",
         ".mis", "open.exe"},
        {"another verb only",
         "[Software\\\\Classes\\\\.mis] 1\n@=\"K\"\n\n"
         "[Software\\\\Classes\\\\K\\\\shell\\\\play\\\\command] 1\n@=str(2):\"%ProgramFiles%\\\\k.exe\"\n",
         ".mis", "%ProgramFiles%\\k.exe"},
        {"a command on the extension", "[Software\\\\Classes\\\\.mis\\\\shell\\\\open\\\\command] 1\n@=\"x.exe %1\"\n",
         ".mis", "x.exe %1"},
        {"no ProgID", "[Software\\\\Classes\\\\.mis] 1\n#time=1\n\n", ".mis", ""},
        {"a ProgID without a command",
         "[Software\\\\Classes\\\\.mis] 1\n@=\"K\"\n\n[Software\\\\Classes\\\\K] 1\n@=\"Mission\"\n", ".mis", ""},
        {"another extension only",
         "[Software\\\\Classes\\\\.misc] 1\n@=\"K\"\n\n"
         "[Software\\\\Classes\\\\K\\\\shell\\\\open\\\\command] 1\n@=\"k.exe\"\n",
         ".mis", ""},
        {"outside Classes",
         "[Software\\\\Other\\\\.mis] 1\n@=\"K\"\n\n"
         "[Software\\\\Other\\\\K\\\\shell\\\\open\\\\command] 1\n@=\"k.exe\"\n",
         ".mis", ""},
    };
    for (const auto& c : cases) {
        const test::TTempDir prefix;
        prefix.Write("system.reg", Head + c.body);
        EXPECT_EQ(WineOpenCommand(prefix.Path().string(), c.extension), c.command) << c.what;
    }
    const test::TTempDir none;
    EXPECT_EQ(WineOpenCommand(none.Path().string(), ".mis"), "") << "no system.reg";
}

// Measured with Wine 8's "start /unix" on a prefix with a registered program.
TEST(WineCanNameTest, AsWinesStartTakesThem)
{
    const struct {
        const char* part;
        bool opens;
    } cases[] = {
        {"tmp/names/plain.mis", true},
        {"tmp/names/Man\xf6ver.mis", true}, // Latin-1
        {"tmp/dir\xe9/a.mis", true},
        {"tmp/names/a:b.mis", true},
        {"tmp/names/a\x7f b.mis", true},
        {"tmp/names/ lead.mis", true},
        {"Program Files/Korvane/Mission/B Night's Raid #2 100% & $5.mis", true},
        {"tmp/names/\xe5\xa4\xa7.mis", true},
        {"tmp/names/a\"b.mis", false},
        {"tmp/names/a?b.mis", false},
        {"tmp/names/a*b.mis", false},
        {"tmp/names/a<b.mis", false},
        {"tmp/names/a>b.mis", false},
        {"tmp/names/a|b.mis", false},
        {"tmp/names/a\\b.mis", false},
        {"tmp/names/a\tb.mis", false},
        {"tmp/names/a\x01"
         "b.mis",
         false},
        {"tmp/names/x.mis.", false},
        {"tmp/names/x.mis ", false},
        {"tmp/q?dir/a.mis", false},
        {"tmp/dot./a.mis", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WineCanName(c.part), c.opens) << testing::PrintToString(std::string{c.part});
}

} // namespace
} // namespace kmfm::platform
