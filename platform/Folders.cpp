// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Folders.h"

#include "platform/DirList.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace kmfm::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void RaiseFolderError(int errnoValue, const std::string& folder)
{
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        throw EInOutError{EInOutError::PathNotFound, EInOutError::ReasonText(EInOutError::PathNotFound), folder};
    case EACCES:
    case EPERM:
        throw EInOutError{EInOutError::AccessDenied, EInOutError::ReasonText(EInOutError::AccessDenied), folder};
    default: RaiseInOutError(errnoValue, folder);
    }
}

} // namespace

std::string WorkingDirectory()
{
    std::error_code error;
    const fs::path path = fs::current_path(error);
    return error ? std::string{} : path.string();
}

void ChangeWorkingDirectory(const std::string& folder)
{
    if (::chdir(folder.c_str()) != 0)
        RaiseFolderError(errno, folder);
}

std::vector<std::string> ListSubFolders(const std::string& folder)
{
    std::error_code error;
    fs::directory_iterator it{fs::path{folder}, error};
    if (error)
        RaiseFolderError(error.value(), folder);
    std::vector<std::string> names;
    for (; it != fs::directory_iterator{}; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code ignored;
        if (it->is_directory(ignored))
            names.push_back(std::move(name));
    }
    // A failed step ends the listing as if it were complete; only the error
    // tells that the list is cut short.
    if (error)
        RaiseFolderError(error.value(), folder);
    std::sort(names.begin(), names.end(), ListingOrder);
    return names;
}

} // namespace kmfm::platform
