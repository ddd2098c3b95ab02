// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A dialog that belongs to the whole program rather than to one of its
// windows (the About box: no window waits for it, and it stays usable while
// the others wait) is kept above all of the program's windows by the window
// manager on X11 when it names the root window as the window it belongs to,
// the old convention for "the whole group". Qt names a hidden window of its
// own there, which openbox takes for a stranger.
#include <QWidget>

namespace kmfm::ui {

// After each show of the window (Qt writes its own choice when it maps the
// window); does nothing off X11.
void BelongToWholeProgram(QWidget* window);

} // namespace kmfm::ui
