// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What the program's library store knows of the listed missions, for
// kmfm-list's JSON and its two orders that need it. The store is only read.
#include "catalogue/MisStore.h"
#include "platform/LibraryStore.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kmfm::tools {

// The --sort words beside the main window's orders.
inline constexpr std::string_view LastStartedWord = "last-started";
inline constexpr std::string_view FavouritesFirstWord = "favourites-first";

struct TMark {
    int64_t LastStarted{0}; // 0: never started
    uint32_t Starts{0};
    bool Favourite{false};
};

// The marks of a store's entries, entry by entry. directory is the folder
// the entries' names are relative to. Records whose missions are gone are
// offered the listed files first, as the program does (in memory only).
std::vector<TMark> MarksOf(const TMisStore& store, const std::string& directory, platform::TLibraryStore& library);

// Most recent first, never started last, ties in file-name order; reversed,
// never started first, then the oldest start, ties still in file-name order.
std::vector<uint32_t> LastStartedOrder(const std::vector<TMark>& marks, bool reverse);

// order (empty: file-name order) with the favourites first, each group in
// order's own order; reversed, the favourites come last.
std::vector<uint32_t> FavouritesFirst(std::vector<uint32_t> order, const std::vector<TMark>& marks, bool reverse);

// `, "LastStarted": "2023-11-14T22:13:20Z", "Starts": 2, "Favourite": false`
// (LastStarted null when never started).
std::string MarkFields(const TMark& mark);

} // namespace kmfm::tools
