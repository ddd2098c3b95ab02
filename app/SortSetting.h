// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The list's order, kept in the settings file in a section of its own
// ([List], SortBy=<word>), beside MissionPath. The words are the catalogue's
// (catalogue/SortOrder.h); this file only keeps one.
#include <string>

namespace kmfm {

inline constexpr const char* SortSection = "List";
inline constexpr const char* SortKeyName = "SortBy";

// The stored word; empty when there is no settings file or no such value.
std::string ReadSortOrderName();
// Changes only that line of the settings file (the rest stays byte for
// byte). Raises platform::EIniFileException when it cannot be written.
void WriteSortOrderName(const std::string& name);

} // namespace kmfm
