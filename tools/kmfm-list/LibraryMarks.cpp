// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tools/kmfm-list/LibraryMarks.h"

#include <algorithm>
#include <ctime>
#include <numeric>

namespace kmfm::tools {

std::vector<TMark> MarksOf(const TMisStore& store, const std::string& directory, platform::TLibraryStore& library)
{
    std::vector<TMark> marks(store.size());
    std::string folder = platform::TLibraryStore::Key(directory);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    const auto& records = library.Records();
    const auto first =
        std::lower_bound(records.begin(), records.end(), folder,
                         [](const platform::TLibraryRecord& r, const std::string& f) { return r.Path < f; });
    if (first == records.end() || first->Path.compare(0, folder.size(), folder) != 0)
        return marks; // nothing recorded in this folder: no key to make
    std::vector<std::string> keys;
    keys.reserve(store.size());
    for (const TMisView entry : store)
        keys.push_back(folder + std::string{entry.FileName});
    library.FindRenamed(folder, keys);
    for (std::size_t i = 0; i < store.size(); ++i) {
        if (const platform::TLibraryRecord* r = library.Find(keys[i]))
            marks[i] = {r->LastStarted, r->Starts, r->Favourite};
    }
    return marks;
}

std::vector<uint32_t> LastStartedOrder(const std::vector<TMark>& marks, bool reverse)
{
    std::vector<uint32_t> order(marks.size());
    std::iota(order.begin(), order.end(), 0U);
    // Never started counts as before every start; a start is later than 0.
    const auto when = [&marks](uint32_t i) { return marks[i].Starts == 0 ? INT64_MIN : marks[i].LastStarted; };
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return reverse ? when(a) < when(b) : when(a) > when(b); });
    return order;
}

std::vector<uint32_t> FavouritesFirst(std::vector<uint32_t> order, const std::vector<TMark>& marks, bool reverse)
{
    if (order.empty()) {
        order.resize(marks.size());
        std::iota(order.begin(), order.end(), 0U);
    }
    std::stable_partition(order.begin(), order.end(), [&](uint32_t i) { return marks[i].Favourite != reverse; });
    return order;
}

std::string MarkFields(const TMark& mark)
{
    std::string out = ", \"LastStarted\": ";
    if (mark.Starts == 0) {
        out += "null";
    } else {
        const std::time_t t = static_cast<std::time_t>(mark.LastStarted);
        std::tm utc{};
        char text[40];
        if (gmtime_r(&t, &utc) != nullptr && std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) > 0)
            out += '"' + std::string{text} + '"';
        else
            out += "null";
    }
    out += ", \"Starts\": " + std::to_string(mark.Starts);
    out += mark.Favourite ? ", \"Favourite\": true" : ", \"Favourite\": false";
    return out;
}

} // namespace kmfm::tools
