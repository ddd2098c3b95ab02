// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/DataDirs.h"

#include "platform/ProgramPath.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace kmfm::platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* MediaFolder = "Media";
constexpr const char* InstalledDataFolder = "share/kmfm/";
constexpr const char* InstalledSamplesFolder = "samples/";
constexpr const char* InstalledDocFolder = "share/doc/kmfm/";

std::string ProgramDir()
{
    return ExtractFilePath(ProgramPath());
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// P/ for a program in P/bin/ (the program's folder is P/bin/).
std::string InstallPrefix(const std::string& programDir)
{
    std::string bin = programDir;
    if (!bin.empty())
        bin.pop_back();
    // A program in the root folder has the root as its prefix too.
    return bin.empty() ? std::string{PathDelim} : ExtractFilePath(bin);
}

std::string InstalledDataDir(const std::string& programDir)
{
    return InstallPrefix(programDir) + InstalledDataFolder;
}

} // namespace

TLayout ProgramLayout()
{
    const std::string programDir = ProgramDir();
    if (IsFolder(programDir + MediaFolder))
        return TLayout::Portable;
    return IsFolder(InstalledDataDir(programDir)) ? TLayout::Installed : TLayout::Portable;
}

std::string ProgramDataDir()
{
    const std::string programDir = ProgramDir();
    return ProgramLayout() == TLayout::Installed ? InstalledDataDir(programDir) : programDir;
}

std::string SamplesDir()
{
    return ProgramLayout() == TLayout::Installed ? ProgramDataDir() + InstalledSamplesFolder : ProgramDir();
}

std::string InstalledDocDir()
{
    return ProgramLayout() == TLayout::Installed ? InstallPrefix(ProgramDir()) + InstalledDocFolder : std::string{};
}

std::string ConfigHome()
{
    std::string home;
    if (const char* fromEnv = std::getenv("XDG_CONFIG_HOME"); fromEnv && *fromEnv == PathDelim)
        home = fromEnv;
    else
        home = HomeDir() + PathDelim + ".config";
    return ExcludeTrailingPathDelimiter(home);
}

bool ForceDirectories(const std::string& folder)
{
    const std::string path = ExcludeTrailingPathDelimiter(folder);
    if (path.empty() || IsFolder(path))
        return !path.empty();
    const std::string parent = ExtractFilePath(path);
    if (!parent.empty() && parent != path && !ForceDirectories(parent))
        return false;
    // Another process may have made it meanwhile; that is as good.
    return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(path));
}

} // namespace kmfm::platform
