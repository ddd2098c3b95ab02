// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The briefing's text for display: where it ends, its line ends, its code page.
#include "mission/Briefing.h"

#include <gtest/gtest.h>

#include <string>

namespace kmfm::test {
namespace {

using namespace std::string_literals;

TEST(BriefingText, OneLineEndForEveryConventionUpToTheZeroByteInUtf8)
{
    const struct {
        std::string stored;
        std::string shown;
    } cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\rb", "a\nb"},
        // CR CR LF: a lone CR, then CR LF.
        {"a\r\r\nb", "a\n\nb"},
        // LF CR: two line ends.
        {"a\n\rb", "a\n\nb"},
        {"a\r", "a\n"},
        {"\r\n\r\n", "\n\n"},
        {"before\0after"s, "before"},
        {"a\r\0\nb"s, "a\n"},
        {""s, ""},
        {"\0"s, ""},
        // Windows-1252: the euro sign, e acute, and an undefined byte kept as
        // the control character of its number.
        {"\x80 caf\xE9 \x81", "\xE2\x82\xAC caf\xC3\xA9 \xC2\x81"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BriefingText(c.stored), c.shown) << c.stored;
}

} // namespace
} // namespace kmfm::test
