// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/ProgramPath.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace kmfm::platform {

namespace {

// Set by tests so that the settings file lands in a temporary folder.
std::string& ProgramPathOverride()
{
    static std::string path;
    return path;
}

std::string ReadOwnExecutable()
{
    // The kernel's link names the executable's real file: symbolic links in
    // the path the program was started by are already resolved.
    std::error_code error;
    auto target = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !target.empty())
        return target.string();
    // Without /proc, resolve whatever path the process can still name itself by.
    auto canonical = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::string{} : canonical.string();
}

} // namespace

std::string ProgramPath()
{
    const std::string& overridden = ProgramPathOverride();
    if (!overridden.empty())
        return overridden;
    static const std::string real = ReadOwnExecutable();
    return real;
}

void SetProgramPathForTesting(const std::string& path)
{
    ProgramPathOverride() = path;
}

std::string ExtractFilePath(const std::string& path)
{
    const auto slash = path.rfind(PathDelim);
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path)
{
    const auto slash = path.rfind(PathDelim);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ChangeFileExt(const std::string& path, const std::string& extension)
{
    const auto slash = path.rfind(PathDelim);
    const auto dot = path.rfind('.');
    // A dot in a folder name is not an extension of the file.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + extension;
    return path.substr(0, dot) + extension;
}

std::string ExcludeTrailingPathDelimiter(std::string path)
{
    while (path.size() > 1 && path.back() == PathDelim)
        path.pop_back();
    return path;
}

std::string HomeDir()
{
    // A relative HOME would put the settings wherever the working directory
    // is at the moment (it follows the folder chosen last), so only an
    // absolute one counts; otherwise the account's own home folder.
    std::string home;
    if (const char* fromEnv = std::getenv("HOME"); fromEnv && *fromEnv == PathDelim) {
        home = fromEnv;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir == PathDelim) {
        home = entry->pw_dir;
    }
    while (!home.empty() && home.back() == PathDelim)
        home.pop_back();
    return home;
}

} // namespace kmfm::platform
