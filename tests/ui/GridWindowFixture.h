// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The main window shown over its settings, the keyboard in the grid: where
// the tests of the grid's keys and of the file actions start.
#include "tests/ui/MainWindowFixture.h"
#include "widgets/MisListGrid.h"

#include <QApplication>

namespace kmfm::test {

class GridWindowTest : public MainWindowTest {
protected:
    ui::TMisListGrid& Grid() { return Find<ui::TMisListGrid>("sgrdMisList"); }
    void ShowWindow()
    {
        WriteSettings(MissionDir());
        Create().Show();
        QApplication::processEvents();
        Grid().setFocus();
    }
};

} // namespace kmfm::test
