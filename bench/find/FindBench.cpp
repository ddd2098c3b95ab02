// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Type-to-find in a grid of a million missions: the time one typed letter
// holds the event loop (the key's handling, which is the stall the player
// sees), for a letter no title starts with and for one only the last row's
// title starts with, the list in file-name order and sorted by title.
//
// Usage: kmfm_bench_find [ROWS PRESSES]  (1000000 15 by default)
#include "catalogue/SortOrder.h"
#include "widgets/MisListGrid.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Titles that begin with every letter but q and z; the last file's with z.
kmfm::TMisStore Missions(std::size_t rows)
{
    kmfm::TMisStore store;
    const char* const words[] = {"Alpha", "Bravo",   "Charlie", "Delta",   "Echo",   "Foxtrot",  "Golf",  "Hotel",
                                 "India", "Juliett", "Kilo",    "Lima",    "Mike",   "November", "Oscar", "Papa",
                                 "Romeo", "Sierra",  "Tango",   "Uniform", "Victor", "Whiskey",  "X-ray", "Yankee"};
    kmfm::TMisInfo e;
    e.MisClass = "Campaign";
    e.MisType = "Strike";
    for (std::size_t i = 0; i < rows; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "m%07zu.mis", i);
        e.FileName = name;
        e.MisName = i + 1 == rows ? std::string{"Zulu Dawn"}
                                  : std::string{words[(i * 7919) % std::size(words)]} + " patrol " + std::to_string(i);
        e.FTime = static_cast<int>(i % 240);
        store.Append(e);
    }
    return store;
}

struct TFigures {
    double median, min, max;
};

TFigures Press(kmfm::ui::TMisListGrid& grid, Qt::Key key, int presses)
{
    std::vector<double> ms;
    for (int i = 0; i < presses; ++i) {
        grid.SelectRow(0);
        // Each press a new text: the typed letters are forgotten in between.
        std::this_thread::sleep_for(std::chrono::milliseconds{3});
        const auto begin = Clock::now();
        QTest::keyClick(&grid, key);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    return {Median(ms), *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end())};
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::size_t rows = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    const int presses = argc > 2 ? std::atoi(argv[2]) : 15;
    QApplication app{argc, argv};
    QApplication::setKeyboardInputInterval(1);
    const kmfm::ui::TGridPictures pictures;
    kmfm::ui::TMisListGrid grid{pictures, nullptr};
    grid.resize(700, 300);
    grid.show();
    for (const kmfm::TSortKey key : {kmfm::TSortKey::FileName, kmfm::TSortKey::Title}) {
        kmfm::TMisStore store = Missions(rows);
        std::vector<uint32_t> order = kmfm::SortedOrder(store, key);
        grid.SetRows(std::move(store), std::move(order));
        QApplication::processEvents();
        // The first press pays for what a list keeps after it.
        Press(grid, Qt::Key_Q, 1);
        const TFigures none = Press(grid, Qt::Key_Q, presses);
        const TFigures last = Press(grid, Qt::Key_Z, presses);
        if (grid.CurrentRow() !=
            (key == kmfm::TSortKey::Title ? static_cast<int>(rows) - 1 : static_cast<int>(rows) - 1))
            std::fprintf(stderr, "z found row %d\n", grid.CurrentRow());
        std::printf("type-to-find at %zu, %s order, %d presses: no match median %.2f ms (min %.2f, max %.2f); "
                    "the last row's title median %.2f ms (min %.2f, max %.2f)\n",
                    rows, kmfm::SortOrderOf(key).Name, presses, none.median, none.min, none.max, last.median, last.min,
                    last.max);
    }
    return 0;
}
