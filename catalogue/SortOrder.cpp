// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/SortOrder.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace kmfm {

namespace {

std::string_view TextOf(const TMisView& entry, TSortKey key)
{
    switch (key) {
    case TSortKey::Title: return entry.MisName;
    case TSortKey::MisType: return entry.MisType;
    case TSortKey::MisClass: return entry.MisClass;
    default: return {};
    }
}

// One collation key per entry, packed end to end: a sort of 500,000 titles
// compares bytes, and titles that share a long beginning cost no more than
// others.
class TTextKeys {
public:
    TTextKeys(const TMisStore& store, TSortKey key, const TNaturalOrder& collation)
    {
        starts_.reserve(store.size() + 1);
        for (const TMisView entry : store) {
            starts_.push_back(bytes_.size());
            bytes_ += collation.KeyOf1252(TextOf(entry, key));
        }
        starts_.push_back(bytes_.size());
    }

    std::string_view operator[](uint32_t entry) const
    {
        return std::string_view{bytes_}.substr(starts_[entry], starts_[entry + 1] - starts_[entry]);
    }

private:
    std::string bytes_;
    std::vector<std::size_t> starts_;
};

bool IsText(TSortKey key)
{
    return key == TSortKey::Title || key == TSortKey::MisType || key == TSortKey::MisClass;
}

// One collation per thread, kept while the locale stays: placing an entry
// asks a few dozen times, and opening a collation costs more than that.
const TNaturalOrder& CollationFor(const std::string& locale)
{
    thread_local std::string opened;
    thread_local std::unique_ptr<TNaturalOrder> collation;
    if (!collation || opened != locale) {
        collation = std::make_unique<TNaturalOrder>(locale);
        opened = locale;
    }
    return *collation;
}

} // namespace

bool SortsBefore(const TMisView& a, const TMisView& b, TSortKey key, const std::string& locale)
{
    switch (key) {
    case TSortKey::FlightTime: return a.FTime < b.FTime;
    case TSortKey::Side: return a.Side < b.Side;
    case TSortKey::TimeOfDay: return a.TimeOfDay < b.TimeOfDay;
    case TSortKey::WingSize: return a.WingSize < b.WingSize;
    case TSortKey::Title:
    case TSortKey::MisType:
    case TSortKey::MisClass: return CollationFor(locale).Compare1252(TextOf(a, key), TextOf(b, key)) < 0;
    case TSortKey::FileName: break; // the listing's own order
    }
    return false;
}

const TSortOrder& SortOrderOf(TSortKey key)
{
    for (const TSortOrder& order : SortOrders)
        if (order.Key == key)
            return order;
    return SortOrders.front();
}

std::optional<TSortKey> SortKeyNamed(std::string_view name)
{
    for (const TSortOrder& order : SortOrders)
        if (name == order.Name)
            return order.Key;
    return std::nullopt;
}

std::vector<uint32_t> SortedOrder(const TMisStore& store, TSortKey key, bool reverse, const std::string& locale)
{
    if (key == TSortKey::FileName && !reverse)
        return {};
    if (store.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error{"too many entries to sort"};
    std::vector<uint32_t> order(store.size());
    std::iota(order.begin(), order.end(), uint32_t{0});
    if (key == TSortKey::FileName) {
        std::reverse(order.begin(), order.end());
        return order;
    }
    // The comparison swaps its sides to descend; a stable sort then leaves
    // equal keys in the listing's order in both directions.
    if (IsText(key)) {
        const TNaturalOrder collation{locale};
        const TTextKeys keys{store, key, collation};
        std::stable_sort(order.begin(), order.end(), [&keys, reverse](uint32_t a, uint32_t b) {
            return reverse ? keys[b] < keys[a] : keys[a] < keys[b];
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&store, &locale, key, reverse](uint32_t a, uint32_t b) {
            return reverse ? SortsBefore(store[b], store[a], key, locale)
                           : SortsBefore(store[a], store[b], key, locale);
        });
    }
    return order;
}

} // namespace kmfm
