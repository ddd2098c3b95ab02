// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The orders the list can be shown in. The scan lists files in file-name
// order; every other order is a stable sort on top of it, so entries with
// equal keys keep their file-name order.
#include "catalogue/MisStore.h"
#include "catalogue/NaturalOrder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kmfm {

enum class TSortKey { FileName, Title, FlightTime, Side, TimeOfDay, MisType, MisClass, WingSize };

struct TSortOrder {
    TSortKey Key;
    const char* Caption; // the menu's text
    const char* Name;    // the settings file's and kmfm-list's word
};

inline constexpr std::array<TSortOrder, 8> SortOrders{{
    {TSortKey::FileName, "File Name", "file-name"},
    {TSortKey::Title, "Title", "title"},
    {TSortKey::FlightTime, "Flight Time", "flight-time"},
    {TSortKey::Side, "Side", "side"},
    {TSortKey::TimeOfDay, "Time of Day", "time-of-day"},
    {TSortKey::MisType, "Mission Type", "mission-type"},
    {TSortKey::MisClass, "Mission Class", "mission-class"},
    {TSortKey::WingSize, "Wing Size", "wing-size"},
}};

const TSortOrder& SortOrderOf(TSortKey key);
// The order named name (as in SortOrders), none for an unknown word.
std::optional<TSortKey> SortKeyNamed(std::string_view name);

// The order of a store's entries (in file-name order, as listed) by key, the
// store staying as it is: row r of the order shows entry order[r]. Texts
// compare in natural order (TNaturalOrder, in the collation of locale: see
// CollationLocale), numbers by value, the side and the time of day by their
// codes. Reversed, the keys descend but entries with equal keys still keep
// their file-name order, so that a run of alike titles reads the same either
// way. Empty for TSortKey::FileName ascending, the store's own order, which
// the listing fixes and no collation changes.
std::vector<uint32_t> SortedOrder(const TMisStore& store, TSortKey key, bool reverse = false,
                                  const std::string& locale = CollationLocale());
// Whether a comes before b by key alone, ascending, as SortedOrder has it
// (never for TSortKey::FileName): for placing one entry into a sorted list.
bool SortsBefore(const TMisView& a, const TMisView& b, TSortKey key, const std::string& locale = CollationLocale());

} // namespace kmfm
