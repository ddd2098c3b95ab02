// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Type-to-find over the store's own title bytes: the row a title starts
// with what was typed, as the title cell shows it and letter case aside
// (QString::startsWith with Qt::CaseInsensitive on the shown text), found
// without turning a million titles into texts while the player types.
#include "widgets/MisListModel.h"

#include <QString>

#include <array>
#include <string_view>
#include <vector>

namespace kmfm::ui {

class TTitlePrefix {
public:
    explicit TTitlePrefix(const QString& typed);
    // title: a title's Windows-1252 bytes, as the store holds them.
    bool StartsWith(std::string_view title) const noexcept;

private:
    std::vector<char16_t> folded_; // what was typed, case-folded
    bool never_{false};            // holds a character no title byte shows
};

// The first row, from start round the list, whose title starts with typed:
// start itself first when includeStart, else last. -1 when none.
int FindTitleRow(const TMisListModel& model, const QString& typed, int start, bool includeStart);

} // namespace kmfm::ui
