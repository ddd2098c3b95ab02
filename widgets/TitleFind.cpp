// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/TitleFind.h"

#include "mission/Text1252.h"

#include <limits>
#include <string>

namespace kmfm::ui {

namespace {

// Each title byte is one character of the shown text (Windows-1252 maps
// every byte to one character of the Basic Multilingual Plane), folded as
// the text's comparison folds it.
struct TFoldTable {
    std::array<char16_t, 256> Fold{};
    TFoldTable()
    {
        for (int b = 0; b < 256; ++b) {
            const QString shown = QString::fromUtf8(Win1252ToUtf8(std::string(1, static_cast<char>(b))));
            Fold[static_cast<std::size_t>(b)] = shown.size() == 1 ? shown.at(0).toCaseFolded().unicode() : 0xFFFF;
        }
    }
};

const TFoldTable& Folds()
{
    static const TFoldTable table;
    return table;
}

} // namespace

TTitlePrefix::TTitlePrefix(const QString& typed)
{
    folded_.reserve(static_cast<std::size_t>(typed.size()));
    for (const QChar c : typed) {
        // No title byte shows half of a pair or a character outside the
        // plane: a text holding one starts no title.
        if (c.isSurrogate())
            never_ = true;
        folded_.push_back(c.toCaseFolded().unicode());
    }
}

bool TTitlePrefix::StartsWith(std::string_view title) const noexcept
{
    if (never_ || title.size() < folded_.size())
        return false;
    const auto& fold = Folds().Fold;
    for (std::size_t i = 0; i < folded_.size(); ++i)
        if (fold[static_cast<unsigned char>(title[i])] != folded_[i])
            return false;
    return true;
}

int FindTitleRow(const TMisListModel& model, const QString& typed, int start, bool includeStart)
{
    const std::size_t count = model.size();
    if (count == 0 || start < 0 || static_cast<std::size_t>(start) >= count ||
        count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    const TTitlePrefix prefix{typed};
    const TMisStore& store = model.Store();
    const std::size_t first =
        includeStart ? static_cast<std::size_t>(start) : (static_cast<std::size_t>(start) + 1) % count;
    const std::vector<uint32_t>& order = model.Order();
    if (order.empty()) {
        // Rows in the store's order: walk them from first round, and stop
        // at the first match.
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t row = (first + step) % count;
            if (prefix.StartsWith(store.Title(row)))
                return static_cast<int>(row);
        }
        return -1;
    }
    // Rows in another order: the store is read in its own order (the
    // entries lie in memory so), and of the matches the one whose row
    // comes first from first on wins.
    const std::vector<uint32_t>& rowOf = model.RowsOfEntries();
    std::size_t best = count;
    int found = -1;
    for (std::size_t e = 0; e < count; ++e) {
        if (!prefix.StartsWith(store.Title(e)))
            continue;
        const std::size_t row = rowOf[e];
        const std::size_t distance = row >= first ? row - first : row + count - first;
        if (distance < best) {
            best = distance;
            found = static_cast<int>(row);
        }
    }
    return found;
}

} // namespace kmfm::ui
