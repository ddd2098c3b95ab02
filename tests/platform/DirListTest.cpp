// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The wildcard first/next-match listing: which names match, which entries count as files, and in what
// order they come.
#include "platform/DirList.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kmfm::platform::ListFiles;
using kmfm::platform::ListMatchingFiles;
using kmfm::platform::MatchesWildcard;
using kmfm::platform::TFileListing;
using kmfm::test::TTempDir;
using Names = std::vector<std::string>;

namespace {

struct TWildcardCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(MatchesWildcard, CasesTable)
{
    const TWildcardCase cases[] = {
        {"a.mis", "*.mis", true},
        {"A.MIS", "*.mis", true},
        {"Mission 1.Mis", "*.mis", true},
        {".mis", "*.mis", true},
        {"a.mis.bak", "*.mis", false},
        {"a.miss", "*.mis", false},
        {"amis", "*.mis", false},
        {"a.mi", "*.mis", false},
        {"a.trk", "*.mis", false},
        {"x.TRK", "*.trk", true},
        {"a.b.mis", "*.mis", true},
        {"a.mis.mis", "*.mis", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"", "*", true},
        {"", "?", false},
        {"anything", "*", true},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
        // Bytes above 127 compare as they are: only ASCII letters fold.
        {"\xe9.mis", "\xc9.mis", false},
        {"\xe9.mis", "*.MIS", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << '"' << c.name << "\" vs \"" << c.pattern << '"';
}

TEST(ListMatchingFiles, OrderIsUpperCasedNameThenBytes)
{
    TTempDir tmp;
    // '_' (0x5F) sorts between 'Z' and 'a' byte-wise, so upper-casing decides
    // where names with underscores go; "b.mis" and "B.mis" differ only in case.
    for (const char* name : {"b.mis", "B.mis", "a_x.mis", "AZ.mis", "a.mis", "Ab.MIS", "10.mis", "9.mis", "a.Mis"})
        tmp.Write(name, "x");
    const Names expected{"10.mis", "9.mis", "a.Mis", "a.mis", "Ab.MIS", "AZ.mis", "a_x.mis", "B.mis", "b.mis"};
    EXPECT_EQ(ListMatchingFiles(tmp.Dir() + "*.mis"), expected);
}

TEST(ListMatchingFiles, LongNamesSharingTheirStartKeepTheOrder)
{
    TTempDir tmp;
    // Names alike in their first 16 or more bytes, told apart by case, by a
    // byte that upper-casing moves ('_' against 'b'/'B'), or by length only.
    // '.' (0x2E) comes after '-' and before the digits and letters.
    const Names expected{
        "Campaign Mission 01.mis",  "campaign mission 01.mis",         "campaign mission 012.mis",
        "campaign mission 01a.mis", "Campaign Mission 01B.mis",        "campaign mission 01b.mis",
        "campaign mission 01_.mis", "CAMPAIGN MISSION 1.mis",          "campaign mission 2.mis",
        "campaign mission_01.mis",  "campaign-missions-long-tail.mis", "Campaign-Missions.mis",
        "campaign-missions.mis",
    };
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        tmp.Write(*it, "x");
    EXPECT_EQ(ListMatchingFiles(tmp.Dir() + "*.mis"), expected);
}

TEST(ListMatchingFiles, NamesThatAllShareTheirStartKeepTheOrder)
{
    TTempDir tmp;
    // Every name starts with "x.mis" in some case, and one is nothing more:
    // the shortest comes first, then the rest by what follows, '.' (0x2E)
    // before 'a', and "X" before "x" where only case tells them apart.
    const Names expected{"x.mis", "X.mis.mis", "x.MIS.mis", "x.mis.mis.mis", "x.misa.mis"};
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        tmp.Write(*it, "x");
    EXPECT_EQ(ListMatchingFiles(tmp.Dir() + "*.mis"), expected);
}

TEST(ListFiles, ThousandsOfNamesOfEveryLengthKeepTheOrder)
{
    TTempDir tmp;
    // Several hundred KB of names, 5 to 254 bytes long, each also in a
    // second spelling that differs from it in case only: the order must hold
    // across however the listing stores them. The expected order is the rule
    // itself: by the upper-cased name, then by the bytes.
    const std::string letters = "aBc_De.9fG-hZ";
    Names names;
    for (std::size_t i = 0; i < 2000; ++i) {
        const std::size_t length = 1 + (i * 37) % 250;
        std::string name;
        for (std::size_t k = 0; k < length; ++k)
            name += letters[(i * 7 + k * k) % letters.size()];
        name += ".mis";
        names.push_back(name);
        for (char& c : name)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        names.push_back(name);
    }
    const auto upper = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    std::sort(names.begin(), names.end(), [&upper](const std::string& a, const std::string& b) {
        return std::pair{upper(a), a} < std::pair{upper(b), b};
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names)
        tmp.Write(name, "x");

    const TFileListing listing = ListFiles(tmp.Dir() + "*.mis");
    ASSERT_EQ(listing.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(listing[i], names[i]) << "at " << i;
        ASSERT_EQ(listing[i].data()[listing[i].size()], '\0') << "at " << i;
    }
}

TEST(ListMatchingFiles, OnlyRegularFilesAndLinksToThem)
{
    TTempDir tmp;
    tmp.Write("plain.mis", "x");
    tmp.Write("other.trk", "x");
    tmp.Write("notes.txt", "x");
    fs::create_directory(tmp.Path() / "folder.mis");
    fs::create_symlink(tmp.Path() / "plain.mis", tmp.Path() / "link.mis");
    fs::create_symlink(tmp.Path() / "notes.txt", tmp.Path() / "link-to-txt.mis");
    fs::create_symlink(tmp.Path() / "folder.mis", tmp.Path() / "dirlink.mis");
    fs::create_symlink(tmp.Path() / "gone.mis", tmp.Path() / "dangling.mis");
    ASSERT_EQ(mkfifo((tmp.Path() / "pipe.mis").c_str(), 0600), 0);

    EXPECT_EQ(ListMatchingFiles(tmp.Dir() + "*.mis"), (Names{"link-to-txt.mis", "link.mis", "plain.mis"}));
    EXPECT_EQ(ListMatchingFiles(tmp.Dir() + "*.trk"), (Names{"other.trk"}));
}

TEST(ListMatchingFiles, MissingOrUnlistableFolderGivesNothing)
{
    TTempDir tmp;
    EXPECT_TRUE(ListMatchingFiles(tmp.Dir() + "nowhere/*.mis").empty());
    EXPECT_TRUE(ListMatchingFiles(tmp.Write("file.mis", "x") + "/*.mis").empty());
    EXPECT_TRUE(ListMatchingFiles(tmp.Dir() + "*.mis").size() == 1);

    // Permissions do not bind root, so only an ordinary user can see this case.
    if (geteuid() != 0) {
        tmp.Write("locked/inside.mis", "x");
        fs::permissions(tmp.Path() / "locked", fs::perms::none);
        EXPECT_TRUE(ListMatchingFiles(tmp.Dir() + "locked/*.mis").empty());
    }
}

TEST(ListMatchingFiles, DoubledSeparatorAndRelativeFolder)
{
    TTempDir tmp;
    tmp.Write("sub/one.mis", "x");
    EXPECT_EQ(ListMatchingFiles(tmp.Dir() + "sub//*.mis"), (Names{"one.mis"}));

    const fs::path before = fs::current_path();
    fs::current_path(tmp.Path() / "sub");
    const Names bare = ListMatchingFiles("*.mis");
    const Names dotted = ListMatchingFiles("./*.mis");
    fs::current_path(before);
    EXPECT_EQ(bare, (Names{"one.mis"}));
    EXPECT_EQ(dotted, (Names{"one.mis"}));
}

} // namespace
