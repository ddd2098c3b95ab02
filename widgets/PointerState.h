// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What the display server knows of the pointer, beyond the events a window
// receives: while a window manager drags or resizes a window it holds the
// pointer, and the window hears nothing of the buttons.

namespace kmfm::ui {

// True while a mouse button is held down anywhere on the display. False on a
// display that is not X11 (nothing to ask there).
bool PointerButtonHeld();

} // namespace kmfm::ui
