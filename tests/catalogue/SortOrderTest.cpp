// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The list's orders: each key ascending or descending, texts in natural order
// (case aside, numbers by value), equal keys in file-name order both ways, as a permutation of a store's rows (the
// store is left as it is); the words the settings file and kmfm-list use for
// them.
#include "catalogue/SortOrder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

namespace kmfm {
namespace {

TMisInfo Entry(const char* file, const char* title, int minutes, unsigned char side, int timeOfDay, const char* type,
               const char* cls, int wing)
{
    TMisInfo e{};
    e.FileName = file;
    e.MisName = title;
    e.FTime = minutes;
    e.Side = side;
    e.TimeOfDay = timeOfDay;
    e.MisType = type;
    e.MisClass = cls;
    e.WingSize = wing;
    return e;
}

// In file-name order, as the scan lists them; each key has a tie.
const TMisEntries Listed{
    Entry("a.mis", "zulu", 40, 3, 1, "Strike", "Campaign", 4),
    Entry("b.mis", "Alpha", 15, 1, 0, "escort", "Single", 1),
    Entry("c.mis", "bravo", 40, 4, 3, "CAP", "campaign", 2),
    Entry("d.mis", "ALPHA", 5, 1, 2, "Escort", "Training", 1),
    Entry("e.mis", "Charlie", 120, 0, 0, "Strike", "Single", 4),
};

TEST(SortOrder, EachKeyAscendingWithTiesInFileNameOrder)
{
    struct TCase {
        TSortKey key;
        std::vector<std::string> files;
    };
    const TCase cases[] = {
        {TSortKey::FileName, {"a.mis", "b.mis", "c.mis", "d.mis", "e.mis"}},
        {TSortKey::Title, {"b.mis", "d.mis", "c.mis", "e.mis", "a.mis"}},      // Alpha = ALPHA
        {TSortKey::FlightTime, {"d.mis", "b.mis", "a.mis", "c.mis", "e.mis"}}, // 5 15 40 40 120
        {TSortKey::Side, {"e.mis", "b.mis", "d.mis", "a.mis", "c.mis"}},       // codes 0 1 1 3 4
        {TSortKey::TimeOfDay, {"b.mis", "e.mis", "a.mis", "d.mis", "c.mis"}},  // Day Day Night Dawn Dusk
        {TSortKey::MisType, {"c.mis", "b.mis", "d.mis", "a.mis", "e.mis"}},    // CAP escort=Escort Strike
        {TSortKey::MisClass, {"a.mis", "c.mis", "b.mis", "e.mis", "d.mis"}},
        {TSortKey::WingSize, {"b.mis", "d.mis", "c.mis", "a.mis", "e.mis"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(SortOrderOf(c.key).Name);
        TMisStore store;
        for (const TMisInfo& e : Listed)
            store.Append(e);
        const std::vector<uint32_t> order = SortedOrder(store, c.key, false, "en_US");
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < store.size(); ++r)
            rows.emplace_back(store[order.empty() ? r : order.at(r)].FileName);
        EXPECT_EQ(rows, c.files);
        EXPECT_EQ(store[0].FileName, "a.mis");
    }
}

// A folder of many missions has long runs of equal keys (a handful of wing
// sizes, sides and classes): every run keeps its file-name order however
// long the list, not only while it is short enough for a simple sort.
TEST(SortOrder, LongRunsOfEqualKeysKeepTheirFileNameOrder)
{
    const char* const types[] = {"Strike", "CAP", "Escort"};
    const char* const classes[] = {"Campaign", "Single"};
    constexpr int Rows = 300;
    TMisStore store;
    for (int i = 0; i < Rows; ++i) {
        char file[16];
        std::snprintf(file, sizeof file, "m%03d.mis", i);
        // Keys that fall and rise along the listing, so that the sort has to
        // move the rows of one run past those of the others.
        store.Append(Entry(file, i % 2 ? "Alpha" : "alpha", 90 - (i % 7) * 10, static_cast<unsigned char>(i % 3),
                           (Rows - i) % 4, types[i % 3], classes[(i / 5) % 2], 1 + (Rows - i) % 4));
    }
    for (const TSortOrder& sort : SortOrders) {
        SCOPED_TRACE(sort.Name);
        const std::vector<uint32_t> order = SortedOrder(store, sort.Key, false, "en_US");
        if (sort.Key == TSortKey::FileName) {
            EXPECT_TRUE(order.empty());
            continue;
        }
        ASSERT_EQ(order.size(), std::size_t{Rows});
        // A row whose key equals the one before it comes later in the listing.
        const auto key = [&](uint32_t r) {
            const TMisView v = store[r];
            switch (sort.Key) {
            case TSortKey::Title: return std::string{v.MisName == "alpha" ? "Alpha" : v.MisName};
            case TSortKey::FlightTime: return std::to_string(1000 + v.FTime);
            case TSortKey::Side: return std::to_string(v.Side);
            case TSortKey::TimeOfDay: return std::to_string(v.TimeOfDay);
            case TSortKey::MisType: return std::string{v.MisType};
            case TSortKey::MisClass: return std::string{v.MisClass};
            case TSortKey::WingSize: return std::to_string(v.WingSize);
            case TSortKey::FileName: break;
            }
            return std::string{};
        };
        int runs = 0;
        for (std::size_t r = 1; r < order.size(); ++r) {
            if (key(order[r]) == key(order[r - 1]))
                EXPECT_LT(store[order[r - 1]].FileName, store[order[r]].FileName) << "row " << r;
            else
                ++runs;
        }
        EXPECT_LT(runs, 10); // the keys come in a few long runs, each once
    }
}

// Descending reverses the keys, not the whole list: alike keys still read in
// file-name order, as they do ascending, so reversing twice is no round trip
// through the listing's order backwards.
TEST(SortOrder, ReversedKeysDescendWithTiesStillInFileNameOrder)
{
    struct TCase {
        TSortKey key;
        std::vector<std::string> files;
    };
    const TCase cases[] = {
        {TSortKey::FileName, {"e.mis", "d.mis", "c.mis", "b.mis", "a.mis"}},
        {TSortKey::Title, {"a.mis", "e.mis", "c.mis", "b.mis", "d.mis"}},      // zulu Charlie bravo Alpha=ALPHA
        {TSortKey::FlightTime, {"e.mis", "a.mis", "c.mis", "b.mis", "d.mis"}}, // 120 40 40 15 5
        {TSortKey::Side, {"c.mis", "a.mis", "b.mis", "d.mis", "e.mis"}},       // 4 3 1 1 0
        {TSortKey::MisType, {"a.mis", "e.mis", "b.mis", "d.mis", "c.mis"}},    // Strike Strike escort=Escort CAP
        {TSortKey::WingSize, {"a.mis", "e.mis", "c.mis", "b.mis", "d.mis"}},   // 4 4 2 1 1
    };
    TMisStore store;
    for (const TMisInfo& e : Listed)
        store.Append(e);
    for (const TCase& c : cases) {
        SCOPED_TRACE(SortOrderOf(c.key).Name);
        const std::vector<uint32_t> order = SortedOrder(store, c.key, true, "en_US");
        ASSERT_EQ(order.size(), store.size());
        std::vector<std::string> rows;
        for (const uint32_t entry : order)
            rows.emplace_back(store[entry].FileName);
        EXPECT_EQ(rows, c.files);
    }
}

// Titles as players name their missions and recordings: numbers by value
// wherever they stand, case aside, accents after the plain letters; the
// Windows-1252 bytes of the files, not UTF-8.
TEST(SortOrder, TitlesInNaturalOrder)
{
    // As listed; the bytes are Windows-1252 ("\xe9" is "é", "\x80" is "€").
    const std::vector<std::string> titles{
        "CAFE", "Rec 30", "rec 3",          "Rec 29",         "Rec 3b",        "Rec 100", "Rec", "Caf\xe9",
        "Cafe", "Cafz",   "Strike 2 of 10", "Strike 10 of 2", "Strike 2 of 9", "007",     "7 A", "\x80uro",
    };
    TMisStore store;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::string file = "f" + std::to_string(10 + i) + ".mis";
        store.Append(Entry(file.c_str(), titles[i].c_str(), 1, 1, 0, "", "", 1));
    }
    const std::vector<uint32_t> order = SortedOrder(store, TSortKey::Title, false, "en_US");
    std::vector<std::string> rows;
    for (const uint32_t entry : order)
        rows.emplace_back(titles.at(entry));
    // "CAFE" and "Cafe" are alike (case aside) and keep the listing's order.
    // "007" and "7 A": 7 is 007 by value, so "A" decides against the end of
    // "007". The euro sign is a symbol: before digits and letters.
    EXPECT_EQ(rows, (std::vector<std::string>{"\x80uro", "007", "7 A", "CAFE", "Cafe", "Caf\xe9", "Cafz", "Rec",
                                              "rec 3", "Rec 3b", "Rec 29", "Rec 30", "Rec 100", "Strike 2 of 9",
                                              "Strike 2 of 10", "Strike 10 of 2"}));
    // Placing one entry (after a rename) asks SortsBefore: it must agree
    // with the sort, row by row.
    for (std::size_t r = 1; r < order.size(); ++r) {
        EXPECT_FALSE(SortsBefore(store[order[r]], store[order[r - 1]], TSortKey::Title, "en_US")) << rows[r];
        EXPECT_EQ(SortsBefore(store[order[r - 1]], store[order[r]], TSortKey::Title, "en_US"), rows[r] != "Cafe")
            << rows[r];
    }
}

// The locale's own rules: Swedish puts "ä" after "z", German beside "a".
TEST(SortOrder, TextsFollowTheLocalesCollation)
{
    TMisStore store;
    store.Append(Entry("a.mis", "\xe4ra", 1, 1, 0, "", "", 1)); // "ära" in Windows-1252
    store.Append(Entry("b.mis", "zulu", 1, 1, 0, "", "", 1));
    store.Append(Entry("c.mis", "bravo", 1, 1, 0, "", "", 1));
    const auto files = [&](const char* locale) {
        std::string out;
        for (const uint32_t entry : SortedOrder(store, TSortKey::Title, false, locale))
            out += store[entry].FileName.substr(0, 1);
        return out;
    };
    EXPECT_EQ(files("de_DE"), "acb");
    EXPECT_EQ(files("sv_SE"), "cba");
}

TEST(NaturalOrder, CollationLocaleFromTheEnvironment)
{
    struct TCase {
        const char* all;
        const char* collate;
        const char* lang;
        std::string locale;
    };
    const TCase cases[] = {
        {"sv_SE.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "sv_SE"},
        {"", "de_DE.UTF-8", "en_US.UTF-8", "de_DE"},
        {nullptr, nullptr, "en_GB.ISO-8859-1", "en_GB"},
        {nullptr, "C.UTF-8", "de_DE.UTF-8", ""},
        {"POSIX", nullptr, "de_DE", ""},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "de_DE@euro"},
        {nullptr, nullptr, nullptr, ""},
    };
    const char* const names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
    std::string kept[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        kept[i] = v ? v : "";
    }
    for (const TCase& c : cases) {
        const char* values[] = {c.all, c.collate, c.lang};
        for (int i = 0; i < 3; ++i)
            values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        EXPECT_EQ(CollationLocale(), c.locale) << (c.lang ? c.lang : "-");
    }
    for (int i = 0; i < 3; ++i)
        had[i] ? ::setenv(names[i], kept[i].c_str(), 1) : ::unsetenv(names[i]);
}

TEST(SortOrder, WordsAndCaptions)
{
    for (const TSortOrder& order : SortOrders)
        EXPECT_EQ(SortKeyNamed(order.Name), order.Key) << order.Name;
    EXPECT_EQ(SortKeyNamed("Title"), std::nullopt); // the word, not the caption
    EXPECT_EQ(SortKeyNamed(""), std::nullopt);
    std::vector<std::string> captions;
    for (const TSortOrder& order : SortOrders)
        captions.push_back(order.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"File Name", "Title", "Flight Time", "Side", "Time of Day",
                                                  "Mission Type", "Mission Class", "Wing Size"}));
}

} // namespace
} // namespace kmfm
