// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The compact store: every entry comes back as it went in, at the widths a
// mission stores (16-bit text lengths, byte-sized codes), across the chunks
// the store grows by, with texts that never move; what does not fit is
// refused and leaves the store as it was. A store filled after another
// shares the unchanged texts with it, outlives it, and does not keep what
// it no longer uses.
#include "catalogue/MisStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kmfm {
namespace {

TMisInfo Entry(std::string file, std::string title, std::string cls = "Pilot Mission", std::string type = "CAP")
{
    TMisInfo e{};
    e.FileName = std::move(file);
    e.MisName = std::move(title);
    e.MisClass = std::move(cls);
    e.MisType = std::move(type);
    e.StartTime = 400000;
    e.TimeOfDay = 1;
    e.Side = 3;
    e.Cloudy = 1;
    e.FTime = 42;
    e.WingSize = 4;
    return e;
}

void ExpectEntry(const TMisView& got, const TMisInfo& want, const std::string& context)
{
    EXPECT_EQ(got.FileName, want.FileName) << context;
    EXPECT_EQ(got.MisName, want.MisName) << context;
    EXPECT_EQ(got.MisClass, want.MisClass) << context;
    EXPECT_EQ(got.MisType, want.MisType) << context;
    EXPECT_EQ(got.StartTime, want.StartTime) << context;
    EXPECT_EQ(got.TimeOfDay, want.TimeOfDay) << context;
    EXPECT_EQ(got.Side, want.Side) << context;
    EXPECT_EQ(got.Cloudy, want.Cloudy) << context;
    EXPECT_EQ(got.FTime, want.FTime) << context;
    EXPECT_EQ(got.WingSize, want.WingSize) << context;
    const TMisInfo copy = got.Info();
    EXPECT_EQ(copy.FileName, want.FileName) << context;
    EXPECT_EQ(copy.MisName, want.MisName) << context;
    EXPECT_EQ(copy.MisClass, want.MisClass) << context;
    EXPECT_EQ(copy.FTime, want.FTime) << context;
}

TEST(MisStore, EntriesComeBackAsTheyWentInAtTheEdgesOfEachField)
{
    std::vector<TMisInfo> in;
    in.push_back(Entry("", "", "", "")); // nothing but numbers
    TMisInfo extremes = Entry("x.mis", "t");
    extremes.StartTime = INT32_MIN;
    extremes.FTime = INT_MAX;
    extremes.WingSize = 255;
    extremes.TimeOfDay = 0;
    extremes.Side = 255;
    extremes.Cloudy = 0;
    in.push_back(extremes);
    // A title's length field is 16-bit: the longest title, and bytes of the
    // code page's upper half and control bytes kept as they are.
    in.push_back(Entry(std::string(255, 'n'), std::string(65535, '\x9d')));
    in.push_back(Entry("\xe9t\xe9.mis", std::string{"A\0B\x80", 4}, "General Mission", "Escort"));
    TMisStore store;
    for (const TMisInfo& e : in)
        store.Append(e);
    ASSERT_EQ(store.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        ExpectEntry(store[i], in[i], "entry " + std::to_string(i));
    std::size_t i = 0;
    for (const TMisView v : store)
        EXPECT_EQ(v.FileName, in[i++].FileName);
    EXPECT_EQ(i, in.size());
    EXPECT_EQ(store.TextBytes(), 0 + 6 + 255 + 65535 + 7 + 4U);
}

// Enough entries for several chunks of records (4,096 each) and of texts
// (128 KiB each, here about 500 entries a chunk).
TEST(MisStore, ManyEntriesAcrossChunksAndTextsThatStayWhereTheyAre)
{
    const auto nth = [](std::size_t n) {
        TMisInfo e =
            Entry("m" + std::to_string(n) + ".mis", std::string(200 + n % 100, static_cast<char>('a' + n % 26)),
                  n % 3 == 0 ? "Training Mission" : "Pilot Mission", n % 2 == 0 ? "CAP" : "Escort");
        e.FTime = static_cast<int>(n);
        e.WingSize = static_cast<int>(n % 256);
        return e;
    };
    TMisStore store;
    store.Append(nth(0));
    const TMisView first = store[0];
    constexpr std::size_t Count = 3 * 4096 + 7;
    for (std::size_t n = 1; n < Count; ++n)
        store.Append(nth(n));
    ASSERT_EQ(store.size(), Count);
    // A view taken before the rest were added still reads the same bytes.
    ExpectEntry(first, nth(0), "first, seen before the rest came");
    for (std::size_t n = 0; n < Count; n += 97)
        ExpectEntry(store[n], nth(n), "entry " + std::to_string(n));
    ExpectEntry(store[Count - 1], nth(Count - 1), "last");
    // The class and type texts are held once for all entries.
    EXPECT_EQ(store[0].MisClass.data(), store[3].MisClass.data());
    EXPECT_EQ(store[1].MisType.data(), store[Count - 2].MisType.data());
}

TEST(MisStore, WhatDoesNotFitIsRefusedAndTheStoreStaysAsItWas)
{
    struct TCase {
        const char* what;
        TMisInfo entry;
        bool length; // std::length_error, else std::out_of_range
    };
    TMisInfo wing = Entry("w.mis", "t");
    wing.WingSize = 256;
    TMisInfo negative = Entry("n.mis", "t");
    negative.WingSize = -1;
    TMisInfo time = Entry("t.mis", "t");
    time.TimeOfDay = 256;
    const TCase cases[] = {
        {"a title of 65,536 bytes", Entry("a.mis", std::string(65536, 't')), true},
        {"a file name of 65,536 bytes", Entry(std::string(65536, 'f'), "t"), true},
        {"a class text of 65,536 bytes", Entry("c.mis", "t", std::string(65536, 'c')), true},
        {"wing size 256", wing, false},
        {"wing size -1", negative, false},
        {"time of day 256", time, false},
    };
    for (const TCase& c : cases) {
        TMisStore store;
        store.Append(Entry("kept.mis", "Kept"));
        if (c.length)
            EXPECT_THROW(store.Append(c.entry), std::length_error) << c.what;
        else
            EXPECT_THROW(store.Append(c.entry), std::out_of_range) << c.what;
        ASSERT_EQ(store.size(), 1U) << c.what;
        ExpectEntry(store[0], Entry("kept.mis", "Kept"), c.what);
        store.Append(Entry("next.mis", "Next"));
        ASSERT_EQ(store.size(), 2U) << c.what;
        ExpectEntry(store[1], Entry("next.mis", "Next"), std::string{c.what} + ", then another");
    }
}

TEST(MisStore, MovedAndClearedStores)
{
    TMisStore a;
    a.Append(Entry("a.mis", "A"));
    TMisStore b = std::move(a);
    ASSERT_EQ(b.size(), 1U);
    EXPECT_EQ(b[0].MisName, "A");
    b.Clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.TextBytes(), 0U);
    b.Append(Entry("b.mis", "B"));
    EXPECT_EQ(b[0].FileName, "b.mis");
}

// The entries of one refresh, in the listing's order (letters without regard
// to case): name i, with title i's text of generation gen.
std::vector<TMisInfo> Listing(const std::vector<int>& numbers, const std::function<std::string(int)>& title)
{
    std::vector<TMisInfo> entries;
    for (const int i : numbers) {
        char name[32];
        // Upper and lower case in turn: the listing's order ignores it.
        std::snprintf(name, sizeof name, i % 2 == 0 ? "m%05d.mis" : "M%05d.MIS", i);
        entries.push_back(Entry(name, title(i)));
    }
    return entries;
}

std::vector<int> Range(int from, int to, int step = 1)
{
    std::vector<int> numbers;
    for (int i = from; i < to; i += step)
        numbers.push_back(i);
    return numbers;
}

TMisStore Fill(TMisStore store, const std::vector<TMisInfo>& entries)
{
    for (const TMisInfo& e : entries)
        store.Append(e);
    store.Finish();
    return store;
}

TEST(MisStoreAfter, UnchangedTextsAreSharedAndOutliveThePreviousStore)
{
    const auto title = [](int i) { return "Operation " + std::to_string(i) + ": strike on the river crossing"; };
    struct TCase {
        const char* what;
        std::vector<int> before, after;
        int retitled;    // this entry's title changes (-1: none)
        bool sharesMost; // else the previous store's chunks are mostly unused: their texts are copied
    };
    const TCase cases[] = {
        {"the same folder", Range(0, 12000), Range(0, 12000), -1, true},
        {"a title changed", Range(0, 12000), Range(0, 12000), 6000, true},
        {"a wider filter", Range(0, 12000, 7), Range(0, 12000), -1, true},
        {"files gone and added", Range(0, 12000, 2), Range(0, 12000, 3), -1, false},
        {"a narrower filter", Range(0, 12000), Range(0, 12000, 7), -1, false},
    };
    for (const TCase& c : cases) {
        auto previous = std::make_unique<TMisStore>(Fill({}, Listing(c.before, title)));
        const std::vector<TMisInfo> want =
            Listing(c.after, [&](int i) { return i == c.retitled ? std::string{"Retitled"} : title(i); });
        TMisStore next = Fill(TMisStore::After(*previous), want);
        ASSERT_EQ(next.size(), want.size()) << c.what;
        std::map<std::string_view, const char*> before;
        for (const TMisView v : *previous)
            before[v.FileName] = v.FileName.data();
        std::size_t shared = 0;
        std::size_t ownBytes = 0; // the texts next holds on its own
        for (const TMisView v : next) {
            const bool same = before.count(v.FileName) > 0 && before[v.FileName] == v.FileName.data();
            shared += same;
            ownBytes += same ? 0 : v.FileName.size() + v.MisName.size();
        }
        if (c.sharesMost) {
            // All but what the previous store's last, part-filled chunk held.
            EXPECT_GE(shared, std::min(c.before.size(), c.after.size()) * 4 / 5) << c.what;
            EXPECT_LE(next.HeldTextBytes(), previous->HeldTextBytes() + ownBytes + 2 * TMisStore::TextChunkBytes)
                << c.what;
        } else {
            EXPECT_EQ(shared, 0U) << c.what;
        }
        if (c.retitled >= 0) {
            EXPECT_EQ(next[static_cast<std::size_t>(c.retitled)].MisName, "Retitled");
        }
        previous.reset();
        for (std::size_t i = 0; i < want.size(); ++i)
            ExpectEntry(next[i], want[i],
                        std::string{c.what} + ", the previous store gone, entry " + std::to_string(i));
        EXPECT_LE(next.HeldTextBytes(), 2 * next.TextBytes() + 2 * TMisStore::TextChunkBytes) << c.what;
    }
}

TEST(MisStoreAfter, OtherEntriesShareNothingAndKeepNothingOfThePreviousStore)
{
    const TMisStore previous = Fill({}, Listing(Range(0, 3000), [](int i) { return "Old " + std::to_string(i); }));
    const std::vector<TMisInfo> want = Listing(Range(5000, 5100), [](int i) { return "New " + std::to_string(i); });
    const TMisStore next = Fill(TMisStore::After(previous), want);
    for (std::size_t i = 0; i < want.size(); ++i)
        ExpectEntry(next[i], want[i], "entry " + std::to_string(i));
    // Its own chunk only.
    EXPECT_EQ(next.HeldTextBytes(), TMisStore::TextChunkBytes);
}

// The records of a folder that did not change are shared too; a store that
// then lets go of a mostly unused chunk of texts must not rewrite the records
// it shares, or the previous store would point into the new one's texts.
TEST(MisStoreAfter, SharedRecordsStayThePreviousStoresOwn)
{
    std::vector<TMisInfo> small, large;
    for (int i = 0; i < 4096; ++i) { // one chunk of records, under half a chunk of texts
        char name[32];
        std::snprintf(name, sizeof name, "e%05d.mis", i);
        small.push_back(Entry(name, "tiny"));
    }
    for (int i = 0; i < 200; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%05d.mis", i);
        large.push_back(Entry(name, std::string(1000, static_cast<char>('A' + i % 26))));
    }
    std::vector<TMisInfo> all = small;
    all.insert(all.end(), large.begin(), large.end());
    for (const bool previousGoesFirst : {true, false}) {
        auto previous = std::make_unique<TMisStore>(Fill({}, all));
        auto next = std::make_unique<TMisStore>(Fill(TMisStore::After(*previous), small));
        const std::string context = previousGoesFirst ? "the previous store gone" : "the next store gone";
        if (previousGoesFirst)
            previous.reset();
        else
            next.reset();
        const TMisStore& left = previousGoesFirst ? *next : *previous;
        const std::vector<TMisInfo>& want = previousGoesFirst ? small : all;
        ASSERT_EQ(left.size(), want.size()) << context;
        for (std::size_t i = 0; i < want.size(); ++i)
            ExpectEntry(left[i], want[i], context + ", entry " + std::to_string(i));
    }
}

// A chunk of records is taken over only when every record in it is the
// same: a refresh that changed a single number of a single mission (the
// first or the last of a chunk, any field a record packs) shows the new
// figure, and the list on show keeps the old one.
TEST(MisStoreAfter, ARecordThatDiffersInOneFieldKeepsItsChunkApart)
{
    struct TCase {
        const char* what;
        std::function<void(TMisInfo&)> change;
    };
    const TCase changes[] = {
        {"start time", [](TMisInfo& e) { e.StartTime += 1; }},
        {"flight time", [](TMisInfo& e) { e.FTime = 43; }},
        {"wing size", [](TMisInfo& e) { e.WingSize = 5; }},
        {"side", [](TMisInfo& e) { e.Side = 4; }},
        {"weather", [](TMisInfo& e) { e.Cloudy = 0; }},
        {"time of day", [](TMisInfo& e) { e.TimeOfDay = 2; }},
        {"mission class", [](TMisInfo& e) { e.MisClass = "Campaign"; }},
    };
    std::vector<TMisInfo> before;
    for (int i = 0; i < 2 * 4096; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "g%05d.mis", i);
        before.push_back(Entry(name, "same"));
    }
    for (const TCase& c : changes) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{4095}, std::size_t{4096}, before.size() - 1}) {
            const std::string context = std::string{c.what} + " of entry " + std::to_string(at);
            std::vector<TMisInfo> after = before;
            c.change(after[at]);
            const TMisStore previous = Fill({}, before);
            const TMisStore next = Fill(TMisStore::After(previous), after);
            ExpectEntry(next[at], after[at], context + ", the new store");
            ExpectEntry(previous[at], before[at], context + ", the store on show");
            // Its neighbours are unchanged in both.
            const std::size_t other = at == 0 ? 1 : at - 1;
            ExpectEntry(next[other], after[other], context + ", its neighbour");
        }
    }
}

// An entry without texts (no file name, no title) that comes when a chunk of
// texts is exactly full still names a place the store holds, where a store
// filled after it looks when it passes that entry.
TEST(MisStoreAfter, AnEntryWithoutTextsAfterAChunkFilledToItsLastByte)
{
    TMisStore previous;
    // Empty class and type texts: the two entries' names and titles fill the
    // first chunk exactly.
    const std::size_t title = TMisStore::TextChunkBytes / 2 - 5;
    previous.Append(Entry("a.mis", std::string(title, 'a'), "", ""));
    previous.Append(Entry("b.mis", std::string(title, 'b'), "", ""));
    previous.Append(Entry("", "", "", ""));
    previous.Finish();
    TMisStore next = TMisStore::After(previous);
    next.Append(Entry("c.mis", "c", "", ""));
    next.Finish();
    ASSERT_EQ(next.size(), 1U);
    ExpectEntry(next[0], Entry("c.mis", "c", "", ""), "the next store's entry");
    ExpectEntry(previous[2], Entry("", "", "", ""), "the entry without texts");
}

// As a refresh does it: the new store is filled on a thread of its own while
// the list on show is read, and the list goes before the new store is done.
TEST(MisStoreAfter, FilledOnAnotherThreadWhileThePreviousIsReadAndGoes)
{
    const auto title = [](int i) { return "Operation " + std::to_string(i) + ": strike on the river crossing"; };
    auto previous = std::make_unique<TMisStore>(Fill({}, Listing(Range(0, 20000), title)));
    const std::vector<TMisInfo> want = Listing(Range(0, 20000, 2), title);
    TMisStore next = TMisStore::After(*previous);
    std::thread filler{[&] {
        for (const TMisInfo& e : want)
            next.Append(e);
        next.Finish();
    }};
    std::size_t bytes = 0;
    for (const TMisView v : *previous)
        bytes += v.FileName.size() + v.MisName.size();
    EXPECT_EQ(bytes, previous->TextBytes());
    previous.reset();
    filler.join();
    ASSERT_EQ(next.size(), want.size());
    for (std::size_t i = 0; i < want.size(); i += 7)
        ExpectEntry(next[i], want[i], "entry " + std::to_string(i));
}

// Refresh after refresh, each changing the titles of the entries that have
// not settled yet, and settling a few more: each refresh's chunks end up
// mostly unused, and the chunks held still stay within about twice the texts.
TEST(MisStoreAfter, WhatIsHeldStaysBoundedOverManyRefreshes)
{
    constexpr int Refreshes = 30;
    const auto title = [](int gen) {
        return [gen](int i) { return std::to_string(gen) + std::string(150, 't') + std::to_string(i); };
    };
    const std::vector<int> numbers = Range(0, 4000);
    TMisStore store = Fill({}, Listing(numbers, title(0)));
    for (int gen = 1; gen <= Refreshes; ++gen) {
        std::vector<TMisInfo> want;
        for (const int i : numbers) // entry i settles at refresh i % Refreshes
            want.push_back(Listing({i}, title(std::min(gen, i % Refreshes))).front());
        TMisStore next = Fill(TMisStore::After(store), want);
        store = std::move(next);
        ASSERT_EQ(store.size(), want.size());
        for (std::size_t i = 0; i < want.size(); i += 101)
            ExpectEntry(store[i], want[i], "refresh " + std::to_string(gen) + ", entry " + std::to_string(i));
        EXPECT_LE(store.HeldTextBytes(), 2 * store.TextBytes() + 2 * TMisStore::TextChunkBytes) << "refresh " << gen;
    }
}

} // namespace
} // namespace kmfm
