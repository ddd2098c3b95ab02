// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/ListEdit.h"

#include "platform/DirList.h"

#include <algorithm>
#include <string>

namespace kmfm {

namespace {

// One entry copied into a store made by After: it shares the texts it had.
void AppendAgain(TMisStore& into, const TMisView& view, std::string_view name, TMisInfo& info)
{
    info.FileName.assign(name);
    info.StartTime = view.StartTime;
    info.TimeOfDay = view.TimeOfDay;
    info.Cloudy = view.Cloudy;
    info.Side = view.Side;
    info.MisClass.assign(view.MisClass);
    info.MisName.assign(view.MisName);
    info.MisType.assign(view.MisType);
    info.FTime = view.FTime;
    info.WingSize = view.WingSize;
    into.Append(info);
}

} // namespace

TEditedList ListWithout(const TMisStore& store, const std::vector<uint32_t>& order, std::size_t entry)
{
    TEditedList edited;
    edited.Entries = TMisStore::After(store);
    TMisInfo info;
    for (std::size_t i = 0; i < store.size(); ++i) {
        if (i == entry)
            continue;
        const TMisView view = store[i];
        AppendAgain(edited.Entries, view, view.FileName, info);
    }
    edited.Entries.Finish();
    // Removing one entry keeps the others' order: the sort is stable.
    if (!order.empty()) {
        edited.Order.reserve(order.size() - 1);
        for (const uint32_t e : order)
            if (e != entry)
                edited.Order.push_back(e > entry ? e - 1 : e);
    }
    return edited;
}

TEditedList ListRenamed(const TMisStore& store, const std::vector<uint32_t>& order, TSortKey key, std::size_t entry,
                        std::string_view name, bool reverse)
{
    // The new name's place among the other entries, which stay in the
    // listing's order.
    std::size_t lo = 0;
    std::size_t hi = store.size() - 1;
    const auto other = [entry](std::size_t j) { return j < entry ? j : j + 1; };
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (platform::ListingOrder(store[other(mid)].FileName, name))
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::size_t place = lo;
    // Old place -> new place.
    const auto moved = [entry, place](std::size_t i) -> uint32_t {
        if (i == entry)
            return static_cast<uint32_t>(place);
        const std::size_t j = i < entry ? i : i - 1;
        return static_cast<uint32_t>(j < place ? j : j + 1);
    };

    TEditedList edited;
    edited.Entries = TMisStore::After(store);
    TMisInfo info;
    const TMisView renamed = store[entry];
    for (std::size_t j = 0; j + 1 < store.size() || j == place; ++j) {
        if (j == place)
            AppendAgain(edited.Entries, renamed, name, info);
        if (j + 1 < store.size()) {
            const TMisView view = store[other(j)];
            AppendAgain(edited.Entries, view, view.FileName, info);
        }
    }
    edited.Entries.Finish();

    if (order.empty()) {
        edited.Row = static_cast<int>(place);
        return edited;
    }
    // Its key did not change (no order but the listing's own looks at the
    // name): only its place among equal keys may, which follows the listing.
    edited.Order.reserve(order.size());
    for (const uint32_t e : order)
        if (e != entry)
            edited.Order.push_back(moved(e));
    const TMisStore& now = edited.Entries;
    const TMisView shown = now[place];
    const auto at = std::partition_point(edited.Order.begin(), edited.Order.end(), [&](uint32_t e) {
        // The file names' own order, reversed, descends through the store.
        if (key == TSortKey::FileName)
            return reverse ? e > place : e < place;
        const TMisView row = now[e];
        const bool before = reverse ? SortsBefore(shown, row, key) : SortsBefore(row, shown, key);
        const bool after = reverse ? SortsBefore(row, shown, key) : SortsBefore(shown, row, key);
        // Equal keys keep the listing's order either way.
        return before || (!after && e < place);
    });
    edited.Row = static_cast<int>(at - edited.Order.begin());
    edited.Order.insert(at, static_cast<uint32_t>(place));
    return edited;
}

} // namespace kmfm
