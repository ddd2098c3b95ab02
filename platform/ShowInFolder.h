// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Showing a file in the desktop's file manager (lives in
// kmfm_platform_desktop: it needs Qt's D-Bus).
#include <string>

namespace kmfm::platform {

// Asks the file manager to open the file's folder with the file selected,
// through the freedesktop org.freedesktop.FileManager1.ShowItems call on the
// session bus. When no file manager answers (no session bus, no such
// service, an error or no reply in time), the folder alone is handed to
// xdg-open. Returns at once; the answer is heard through the event loop.
void ShowInFolder(const std::string& path);

} // namespace kmfm::platform
