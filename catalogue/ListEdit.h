// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The list after the player renamed or removed one of its files, made from
// the list on show instead of from a new read of the folder: the same
// entries, order and rows a refresh would give, at once even for a folder
// of half a million missions.
#include "catalogue/MisStore.h"
#include "catalogue/SortOrder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kmfm {

struct TEditedList {
    TMisStore Entries;           // in the listing's order, as a scan stores them
    std::vector<uint32_t> Order; // row r shows entry Order[r]; empty: the store's own order
    int Row{-1};                 // the renamed entry's row (ListRenamed)
};

// store and order as the list shows them, sorted by key, descending when
// reverse (an empty order is the store's own); entry is a place in store.

// Without the entry at entry (its file was moved to the trash or deleted).
TEditedList ListWithout(const TMisStore& store, const std::vector<uint32_t>& order, std::size_t entry);
// With the entry at entry named name (its file was renamed to name, which no
// other entry has); it moves to the place of its new name.
TEditedList ListRenamed(const TMisStore& store, const std::vector<uint32_t>& order, TSortKey key, std::size_t entry,
                        std::string_view name, bool reverse = false);

} // namespace kmfm
