// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The floor for the main window's first paint: the same widgets' texts,
// fonts, pictures, places and colours, rebuilt from plain Qt widgets with no
// logic behind them. The program's own window is taken down to a file at its
// first paint, so the floor shows exactly what that first frame showed.

#include <QString>
#include <QWidget>

#include <memory>

namespace kmfm::bench {

// Writes what `window` shows now (visible widgets only) to `path`.
void SaveLook(const QWidget& window, const QString& path);

// A window of plain widgets that looks like the one saved at `path`.
std::unique_ptr<QWidget> BuildFloor(const QString& path);

} // namespace kmfm::bench
