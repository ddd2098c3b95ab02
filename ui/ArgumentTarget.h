// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What the command line's FOLDER or FILE asks the main window for: a folder
// becomes the mission directory; a mission or recording makes its folder the
// mission directory, its kind the file kind, and is selected once listed.
#include "catalogue/MisInfo.h"

#include <QString>

#include <optional>
#include <string>

namespace kmfm::ui {

struct TArgumentTarget {
    // The mission directory, with a final separator; empty with an Error.
    std::string Folder;
    // For a file: its kind and its name in Folder.
    std::optional<TFileKind> Kind;
    std::string FileName;
    // Why the argument opens nothing; empty when it does.
    QString Error;
};

// argument is the name's bytes as the command line gave them (worked out on
// the bytes: a name that is not UTF-8 would not survive a round trip through
// QString).
TArgumentTarget ArgumentTarget(const std::string& argument);

} // namespace kmfm::ui
