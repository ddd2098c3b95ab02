// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What screen readers learn of the windows beyond their controls' own names:
// the main window is a frame, every other window of the program a dialog
// (left to Qt, each would be a plain "filler"), and a frame drawn around
// controls is a group of them (left to Qt, AT-SPI would read it as one more
// frame, a window's role).
class QWidget;

namespace kmfm::ui {

// Gives every window built on TForm its role; once per application, before
// a screen reader first looks (the application's set-up does it).
void InstallWindowRoles();

// The program's main window: it reports the frame role, the others the
// dialog role.
void MarkMainWindow(QWidget* window);

} // namespace kmfm::ui
