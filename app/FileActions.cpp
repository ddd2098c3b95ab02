// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "app/FileActions.h"

#include "platform/FileRename.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace kmfm {

namespace {
std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}
} // namespace

std::string NameWithoutExtension(const std::string& fileName)
{
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::string ExtensionOf(const std::string& fileName)
{
    return fileName.substr(NameWithoutExtension(fileName).size());
}

std::string RenameKeepingExtension(const std::string& dir, const std::string& fileName, const std::string& newBase)
{
    const std::string refused = "Cannot rename " + Quoted(fileName) + ": ";
    if (newBase.find_first_not_of(" \t") == std::string::npos)
        throw EFileActionError{refused + "the new name is empty"};
    if (newBase.find('/') != std::string::npos)
        throw EFileActionError{refused + "a name cannot contain \"/\""};
    if (newBase.find('\0') != std::string::npos)
        throw EFileActionError{refused + "a name cannot contain a NUL character"};
    // A pasted line break or tab would make a name that no list shows whole
    // and that scripts split; an addition refuses such names too.
    if (std::any_of(newBase.begin(), newBase.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127; }))
        throw EFileActionError{refused + "a name cannot contain control characters"};
    std::string newName = newBase + ExtensionOf(fileName);
    if (newName == fileName)
        return fileName;
    const std::string from = dir + fileName;
    const std::string to = dir + newName;
    const std::string refusedTo = "Cannot rename " + Quoted(fileName) + " to " + Quoted(newName) + ": ";
    if (!Exists(from))
        throw EFileActionError{refused + "the file is no longer in " + dir};
    if (Exists(to))
        throw EFileActionError{refusedTo + "a file of that name already exists"};
    try {
        platform::RenameNoReplace(from, to);
    } catch (const platform::ERenameError& error) {
        if (error.Errno() == EEXIST)
            throw EFileActionError{refusedTo + "a file of that name already exists"};
        if (error.Errno() == ENOENT && !Exists(from))
            throw EFileActionError{refused + "the file is no longer in " + dir};
        throw EFileActionError{refusedTo + error.Reason()};
    }
    return newName;
}

} // namespace kmfm
