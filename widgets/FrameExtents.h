// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Whether the window manager says how wide its frame around a window is.
// Qt reports a frame in any case, measured on the window the manager put the
// window into; a manager that does not say (weston's, for X programs) draws a
// shadow there too, and a frame counted with the shadow would shrink a window
// that must keep its outer size.
#include <QWidget>

namespace kmfm::ui {

// True off X11 (Qt's frame is the platform's own word there) and on X11 when
// the window carries _NET_FRAME_EXTENTS.
bool FrameIsReported(const QWidget* window);

} // namespace kmfm::ui
