// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What the player meets at a window, through the window system's own path
// (the one Qt's modality acts on), not through a flag: whether a click on it
// reaches it, and whether its close box is obeyed.
#include <QWidget>

namespace kmfm::test {

// A mouse click on a bare spot of the window's client area, as the window
// system delivers it: true when a widget of that window got the press.
bool TakesInput(QWidget* window);

// The player's click on a control at pos (its middle when null), and a key
// pressed with the keyboard on the control, through the window system: a
// window that waits for its dialog gets neither. A control of a hidden window
// gets them straight, as a test that prepares a window needs.
void PlayerClick(QWidget* widget, QPoint pos = {});
void PlayerKey(QWidget* widget, Qt::Key key);

// The window manager's close request (the close box): true when the window
// closed.
bool CloseBoxAccepted(QWidget* window);

} // namespace kmfm::test
