// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Which window had the keyboard before the one that has it now. Qt tells a
// window that it became active before it tells anyone which window had been,
// so the program keeps that history itself.
class QWindow;

namespace kmfm::ui {

// Starts following the keyboard, once for each application object.
void FollowFocus();

// The window that had the keyboard just before `now` got it; nullptr when no
// window of the program had it in between (another program's, or none).
QWindow* FocusBefore(const QWindow* now);

} // namespace kmfm::ui
