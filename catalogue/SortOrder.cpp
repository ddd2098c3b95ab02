#include "catalogue/SortOrder.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace kmfm {

namespace {
// Texts from files are Windows-1252: only the ASCII letters have a case
// that a byte comparison can fold safely.
int CompareFolded(std::string_view a, std::string_view b)
{
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int fa = fold(static_cast<unsigned char>(a[i]));
        const int fb = fold(static_cast<unsigned char>(b[i]));
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

bool SortsBefore(const TMisView& a, const TMisView& b, TSortKey key)
{
    switch (key) {
    case TSortKey::FileName: return false; // the listing's own order
    case TSortKey::Title: return CompareFolded(a.MisName, b.MisName) < 0;
    case TSortKey::FlightTime: return a.FTime < b.FTime;
    case TSortKey::Side: return a.Side < b.Side;
    case TSortKey::TimeOfDay: return a.TimeOfDay < b.TimeOfDay;
    case TSortKey::MisType: return CompareFolded(a.MisType, b.MisType) < 0;
    case TSortKey::MisClass: return CompareFolded(a.MisClass, b.MisClass) < 0;
    case TSortKey::WingSize: return a.WingSize < b.WingSize;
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

std::vector<uint32_t> SortedOrder(const TMisStore& store, TSortKey key)
{
    if (key == TSortKey::FileName)
        return {};
    if (store.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error{"too many entries to sort"};
    std::vector<uint32_t> order(store.size());
    std::iota(order.begin(), order.end(), uint32_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&store, key](uint32_t a, uint32_t b) { return SortsBefore(store[a], store[b], key); });
    return order;
}

} // namespace kmfm
