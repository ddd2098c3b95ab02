// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What Copy Path puts on the clipboard for a list of files, in the three
// forms file managers and text fields paste from.
#include <memory>
#include <string>
#include <vector>

class QMimeData;

namespace kmfm {

struct TCopiedPaths {
    // "text/plain": the paths, one a line, the bytes as they are, no line
    // break after the last (a single path pastes into a field as it stands).
    std::string Text;
    // "text/uri-list": one file URI a line, each line ended by CR LF.
    std::string UriList;
    // "x-special/gnome-copied-files": "copy", then the URIs, a line each,
    // as GTK file managers read a copy (not a cut) from the clipboard.
    std::string GnomeCopiedFiles;
};

// paths: full paths (bytes, any encoding the file system holds).
TCopiedPaths CopiedPaths(const std::vector<std::string>& paths);

// The three payloads as clipboard data, for QClipboard::setMimeData or a
// drag; the bytes as CopiedPaths gives them.
std::unique_ptr<QMimeData> CopiedPathsMimeData(const std::vector<std::string>& paths);

// "file://" and the path's bytes, each one not unreserved in a URI (nor "/")
// written as %XX: a name that is not UTF-8 keeps its bytes.
std::string FileUri(const std::string& path);

} // namespace kmfm
