// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "app/Settings.h"

#include "platform/DataDirs.h"
#include "platform/Errors.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/WinePrefix.h"

#include <filesystem>
#include <system_error>

namespace kmfm {

namespace {

// The simulator runs under Wine; its mission folder inside the player's prefix.
constexpr const char* WineMissionFolder = "/drive_c/Program Files/Korvane/Mission/";
constexpr const char* SettingsExtension = ".ini";
// Installed, the settings live in the player's configuration folder, since the
// program's own folder is the system's, not the player's.
constexpr const char* ConfigFolder = "/kmfm/";
constexpr const char* InstalledSettingsFile = "kmfm.ini";
constexpr const char* CannotWriteText = "Unable to write to ";

} // namespace

std::string SettingsFileName()
{
    if (platform::ProgramLayout() == platform::TLayout::Installed)
        return platform::ConfigHome() + ConfigFolder + InstalledSettingsFile;
    return platform::ChangeFileExt(platform::ProgramPath(), SettingsExtension);
}

std::string DefaultMissionPath()
{
    return platform::PlayerWinePrefix() + WineMissionFolder;
}

std::string FirstRunMissionPath()
{
    // A build folder holds the samples beside the program and is listed as it is.
    if (platform::ProgramLayout() == platform::TLayout::Portable)
        return platform::ExtractFilePath(platform::ProgramPath());
    // Installed, a player who has the simulator under Wine sees its missions
    // at once; anyone else sees what the program can do with the samples.
    const std::string wineMissions = DefaultMissionPath();
    std::error_code error;
    return std::filesystem::is_directory(wineMissions, error) ? wineMissions : platform::SamplesDir();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    return platform::GetPrivateProfileString(section, key, defaultValue, fileName_);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (!platform::WritePrivateProfileString(section, key, value, fileName_))
        throw platform::EIniFileException(CannotWriteText + fileName_);
}

std::string ReadMissionPath(const std::string& firstRunPath)
{
    const TIniFile settings{SettingsFileName()};
    // A file without the key means the simulator's folder.
    if (!platform::FileExists(settings.FileName()))
        return firstRunPath;
    return settings.ReadString(SettingsSection, SettingsMissionPathKey, DefaultMissionPath());
}

void WriteMissionPath(const std::string& missionPath)
{
    TIniFile settings{SettingsFileName()};
    // The profile write refuses such a value too, but its message would blame
    // the file, which may be perfectly writable.
    if (platform::LineBreakIn(missionPath))
        throw platform::EIniFileException("The mission directory cannot be saved in " + settings.FileName() +
                                          ": its name contains a line break, which the settings file cannot hold");
    // The configuration folder is made on the first write; if that fails, the
    // write below reports the settings file as it does for any other cause.
    if (platform::ProgramLayout() == platform::TLayout::Installed)
        platform::ForceDirectories(platform::ExtractFilePath(settings.FileName()));
    // A relative path would mean another folder once the working directory
    // moves; the file keeps the folder it means now.
    std::string stored = missionPath;
    if (!stored.empty() && stored.front() != platform::PathDelim) {
        std::error_code error;
        const auto absolute = std::filesystem::absolute(stored, error);
        if (!error) {
            const bool folder = stored.back() == platform::PathDelim;
            stored = platform::ExcludeTrailingPathDelimiter(absolute.lexically_normal().string());
            if (folder && stored.back() != platform::PathDelim)
                stored += platform::PathDelim;
        }
    }
    settings.WriteString(SettingsSection, SettingsMissionPathKey, stored);
}

} // namespace kmfm
