// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/WinePaths.h"

#include "platform/AsciiCase.h"
#include "platform/WinePrefix.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace kmfm::platform {

namespace fs = std::filesystem;

namespace {

std::string RealFolder(const std::string& folder)
{
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    return error ? std::string{} : real.string();
}

// Whether path lies at or under folder (both real, no final separator but
// for the root).
bool Under(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// The folders an installer names by variable in an expandable registry
// value (%ProgramFiles%\Korvane\korvane.exe), as a 64-bit prefix sets them.
std::string Expanded(const std::string& windowsPath)
{
    static const std::pair<const char*, const char*> variables[] = {
        {"%programfiles%", "C:\\Program Files"},
        {"%programfiles(x86)%", "C:\\Program Files (x86)"},
        {"%programw6432%", "C:\\Program Files"},
        {"%systemroot%", "C:\\windows"},
        {"%windir%", "C:\\windows"},
        {"%systemdrive%", "C:"},
    };
    if (windowsPath.empty() || windowsPath.front() != '%')
        return windowsPath;
    const std::string lowered = AsciiLower(windowsPath);
    for (const auto& [name, folder] : variables)
        if (lowered.rfind(name, 0) == 0)
            return folder + windowsPath.substr(std::string_view{name}.size());
    return windowsPath;
}

} // namespace

std::string WindowsPathIn(const std::string& prefix, const std::string& realPath, std::string* partUnderDrive)
{
    std::string bestFolder;
    char bestLetter = 0;
    for (const TWineDrive& drive : WineDrives(prefix)) {
        const std::string folder = RealFolder(drive.folder);
        if (folder.empty() || !Under(realPath, folder))
            continue;
        if (bestLetter == 0 || folder.size() > bestFolder.size()) {
            bestFolder = folder;
            bestLetter = drive.letter;
        }
    }
    if (bestLetter == 0)
        return {};
    std::string rest = realPath.substr(bestFolder == "/" ? 1 : bestFolder.size());
    if (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    if (partUnderDrive)
        *partUnderDrive = rest;
    std::string windows{bestLetter, ':', '\\'};
    for (const char c : rest)
        windows += c == '/' ? '\\' : c;
    return windows;
}

std::string LinuxPathIn(const std::string& prefix, const std::string& registered)
{
    const std::string windowsPath = Expanded(registered);
    if (windowsPath.size() < 2 || windowsPath[1] != ':')
        return {};
    const char letter = AsciiLower(windowsPath.substr(0, 1)).front();
    fs::path place;
    for (const TWineDrive& drive : WineDrives(prefix))
        if (AsciiLower(std::string{drive.letter}).front() == letter)
            place = drive.folder;
    if (place.empty())
        return {};
    std::error_code error;
    std::size_t from = 2;
    while (from < windowsPath.size()) {
        std::size_t end = windowsPath.find_first_of("\\/", from);
        if (end == std::string::npos)
            end = windowsPath.size();
        const std::string name = windowsPath.substr(from, end - from);
        from = end + 1;
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            place = place.parent_path();
            continue;
        }
        if (fs::exists(place / name, error)) {
            place /= name;
            continue;
        }
        const std::string wanted = AsciiLower(name);
        fs::path found;
        for (fs::directory_iterator it{place, error}, last; !error && it != last; it.increment(error))
            if (AsciiLower(it->path().filename().string()) == wanted) {
                found = it->path();
                break;
            }
        if (found.empty())
            return {};
        place = found;
    }
    return fs::exists(place, error) ? place.string() : std::string{};
}

} // namespace kmfm::platform
