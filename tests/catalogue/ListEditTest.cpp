// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The list after a rename or a removal, made from the list on show: for
// every order it must be the list a new read of the folder gives (the
// entries in file-name order, the rows sorted by the key with ties in
// file-name order), with the renamed file's row.
#include "catalogue/ListEdit.h"

#include "platform/DirList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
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
    e.StartTime = minutes * 7;
    e.Cloudy = static_cast<uint8_t>(wing % 2);
    return e;
}

// In file-name order, as the scan lists them; every key has ties, so a
// renamed entry's place among equal keys shows.
const TMisEntries Listed{
    Entry("Alpha.mis", "Zulu", 40, 3, 1, "Strike", "Campaign", 4),
    Entry("bravo.mis", "alpha", 15, 1, 0, "escort", "Single", 1),
    Entry("Charlie.mis", "Bravo", 40, 4, 3, "CAP", "campaign", 2),
    Entry("delta.mis", "ALPHA", 15, 1, 0, "Escort", "Single", 1),
    Entry("Echo.mis", "Charlie", 120, 0, 0, "Strike", "Training", 4),
    Entry("foxtrot.mis", "alpha", 40, 1, 1, "CAP", "Single", 2),
};

TMisStore StoreOf(const TMisEntries& entries)
{
    TMisStore store;
    for (const TMisInfo& e : entries)
        store.Append(e);
    return store;
}

// What a new read of the folder shows, row by row.
std::vector<TMisInfo> Rows(const TMisStore& store, const std::vector<uint32_t>& order)
{
    std::vector<TMisInfo> rows;
    for (std::size_t r = 0; r < store.size(); ++r)
        rows.push_back(store[order.empty() ? r : order[r]].Info());
    return rows;
}

std::vector<TMisInfo> RefreshedRows(TMisEntries entries, TSortKey key, bool reverse)
{
    std::sort(entries.begin(), entries.end(),
              [](const TMisInfo& a, const TMisInfo& b) { return platform::ListingOrder(a.FileName, b.FileName); });
    const TMisStore store = StoreOf(entries);
    return Rows(store, SortedOrder(store, key, reverse));
}

void ExpectSameRows(const std::vector<TMisInfo>& got, const std::vector<TMisInfo>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(got[r].FileName, want[r].FileName);
        EXPECT_EQ(got[r].MisName, want[r].MisName);
        EXPECT_EQ(got[r].MisClass, want[r].MisClass);
        EXPECT_EQ(got[r].MisType, want[r].MisType);
        EXPECT_EQ(got[r].FTime, want[r].FTime);
        EXPECT_EQ(got[r].StartTime, want[r].StartTime);
        EXPECT_EQ(got[r].Side, want[r].Side);
        EXPECT_EQ(got[r].Cloudy, want[r].Cloudy);
        EXPECT_EQ(got[r].TimeOfDay, want[r].TimeOfDay);
        EXPECT_EQ(got[r].WingSize, want[r].WingSize);
    }
}

// Every order, ascending and descending.
std::vector<std::pair<TSortOrder, bool>> Orders()
{
    std::vector<std::pair<TSortOrder, bool>> orders;
    for (const TSortOrder& order : SortOrders)
        for (const bool reverse : {false, true})
            orders.emplace_back(order, reverse);
    return orders;
}

TEST(ListEdit, ARenameGivesTheListANewReadWouldGiveInEveryOrder)
{
    struct TCase {
        std::size_t entry;
        const char* name;
    };
    const TCase cases[] = {
        {3, "0 first.mis"},   // to the top
        {0, "zz last.mis"},   // from the top to the end
        {5, "Able.mis"},      // from the end to second
        {2, "charlie2.mis"},  // letter case aside, next to where it was
        {1, "ALPHA.MIS.mis"}, // right after a name it begins with
        {4, "Echo.mis.mis"},  // the same place
    };
    for (const auto& [order, reverse] : Orders()) {
        SCOPED_TRACE(std::string{order.Name} + (reverse ? ", descending" : ""));
        const TMisStore store = StoreOf(Listed);
        const std::vector<uint32_t> shown = SortedOrder(store, order.Key, reverse);
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.name);
            TMisEntries after = Listed;
            after[c.entry].FileName = c.name;
            const TEditedList edited = ListRenamed(store, shown, order.Key, c.entry, c.name, reverse);
            const std::vector<TMisInfo> rows = Rows(edited.Entries, edited.Order);
            ExpectSameRows(rows, RefreshedRows(after, order.Key, reverse));
            // The store stays in file-name order: later orders sort from it.
            for (std::size_t i = 0; i + 1 < edited.Entries.size(); ++i)
                EXPECT_TRUE(platform::ListingOrder(edited.Entries[i].FileName, edited.Entries[i + 1].FileName));
            ASSERT_GE(edited.Row, 0);
            ASSERT_LT(static_cast<std::size_t>(edited.Row), rows.size());
            EXPECT_EQ(rows[static_cast<std::size_t>(edited.Row)].FileName, c.name);
        }
    }
}

TEST(ListEdit, ARemovalGivesTheListANewReadWouldGiveInEveryOrder)
{
    for (const auto& [order, reverse] : Orders()) {
        SCOPED_TRACE(std::string{order.Name} + (reverse ? ", descending" : ""));
        const TMisStore store = StoreOf(Listed);
        const std::vector<uint32_t> shown = SortedOrder(store, order.Key, reverse);
        for (std::size_t entry = 0; entry < Listed.size(); ++entry) {
            SCOPED_TRACE(Listed[entry].FileName);
            TMisEntries after = Listed;
            after.erase(after.begin() + static_cast<std::ptrdiff_t>(entry));
            const TEditedList edited = ListWithout(store, shown, entry);
            ExpectSameRows(Rows(edited.Entries, edited.Order), RefreshedRows(after, order.Key, reverse));
        }
    }
    // The last entry of all.
    const TMisStore one = StoreOf({Listed[0]});
    const TEditedList none = ListWithout(one, {}, 0);
    EXPECT_TRUE(none.Entries.empty());
    EXPECT_TRUE(none.Order.empty());
    const TEditedList renamed = ListRenamed(one, {}, TSortKey::FileName, 0, "b.mis");
    ASSERT_EQ(renamed.Entries.size(), 1u);
    EXPECT_EQ(renamed.Entries[0].FileName, "b.mis");
    EXPECT_EQ(renamed.Row, 0);
}

// The edited store is made after the one on show, which the grid lets go
// of: what it shares with it must outlive it.
TEST(ListEdit, TheEditedListOutlivesTheListItWasMadeFrom)
{
    std::optional<TMisStore> store{StoreOf(Listed)};
    TEditedList edited = ListRenamed(*store, SortedOrder(*store, TSortKey::Title), TSortKey::Title, 1, "b2.mis");
    TEditedList removed = ListWithout(*store, {}, 0);
    store.reset();
    std::vector<std::string> names, left;
    for (const TMisView v : edited.Entries)
        names.emplace_back(v.FileName);
    for (const TMisView v : removed.Entries)
        left.emplace_back(v.FileName);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Alpha.mis", "b2.mis", "Charlie.mis", "delta.mis", "Echo.mis", "foxtrot.mis"}));
    EXPECT_EQ(left, (std::vector<std::string>{"bravo.mis", "Charlie.mis", "delta.mis", "Echo.mis", "foxtrot.mis"}));
    EXPECT_EQ(edited.Entries[1].MisName, "alpha");
}

} // namespace
} // namespace kmfm
