// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The wildcard listing of a folder and of every folder below it.
#include "platform/DirList.h"

#include <string>
#include <vector>

namespace kmfm::platform {

// A folder below the top one that could not be listed.
struct TTreeFailure {
    std::string Folder; // relative to the top folder, with a final separator
    std::string Reason; // the system's ("Permission denied")
};

// Lists the files of folder (with its final separator) that ListFiles would
// list for pattern, and those of every folder below it, each named by its
// path relative to folder ("Campaign 1/m01.mis"). Folders whose names start
// with "." are left out, links to folders are not followed, and a folder seen
// before (a bind mount: the same device and inode) is not listed again, so
// the walk always ends. A folder below the top one that cannot be opened or
// read is recorded in failures, in listing order, and the walk goes on; a top
// folder that cannot be listed gives no names and no failure, as ListFiles.
// Order: ListFiles' order applied to the whole relative path, so a folder's
// files and its subfolders interleave by name ("A.mis" < "A/x.mis" <
// "B.mis"), and "/" sorts after " ", "!", "-" and "." but before digits
// and letters ("A b/x.mis" < "A/x.mis" < "A0/x.mis").
TFileListing ListTreeFiles(const std::string& folder, const std::string& pattern, std::vector<TTreeFailure>& failures);

} // namespace kmfm::platform
