// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Sorting 500,000 titles in natural order (one collation key per entry)
// beside the folded byte comparison the list used before, on titles that
// share long beginnings ("Operation Northern Shield, part 12345") and on
// short ones. The ratio of the two in one run is the figure to watch.
#include "catalogue/SortOrder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

namespace {

constexpr int Entries = 500'000;

kmfm::TMisStore Titles(bool longBeginnings)
{
    std::mt19937 random{7};
    kmfm::TMisStore store;
    for (int i = 0; i < Entries; ++i) {
        kmfm::TMisInfo e{};
        e.FileName = "m" + std::to_string(i) + ".mis";
        const unsigned n = random() % 100'000;
        e.MisName = longBeginnings ? "Operation Northern Shield over the Eastern Front, part " + std::to_string(n)
                                   : "Rec " + std::to_string(n);
        e.WingSize = 1;
        store.Append(e);
    }
    return store;
}

// The comparison the list sorted titles with before: ASCII case folded,
// byte by byte, pair by pair.
int Folded(std::string_view a, std::string_view b)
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

void BM_FoldedBytes(benchmark::State& state)
{
    const kmfm::TMisStore store = Titles(state.range(0) != 0);
    for (auto _ : state) {
        std::vector<uint32_t> order(store.size());
        std::iota(order.begin(), order.end(), uint32_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&store](uint32_t a, uint32_t b) { return Folded(store[a].MisName, store[b].MisName) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
}

void BM_NaturalKeys(benchmark::State& state)
{
    const kmfm::TMisStore store = Titles(state.range(0) != 0);
    for (auto _ : state) {
        std::vector<uint32_t> order = kmfm::SortedOrder(store, kmfm::TSortKey::Title, false, "en_US");
        benchmark::DoNotOptimize(order.data());
    }
}

} // namespace

BENCHMARK(BM_FoldedBytes)->Arg(0)->Arg(1)->ArgName("long")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NaturalKeys)->Arg(0)->Arg(1)->ArgName("long")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
