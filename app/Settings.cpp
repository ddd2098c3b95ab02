#include "app/Settings.h"

#include "platform/Errors.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/WinePrefix.h"

namespace kmfm {

namespace {

// The simulator runs under Wine; its mission folder inside the player's prefix.
constexpr const char* WineMissionFolder = "/drive_c/Program Files/Korvane/Mission/";
constexpr const char* SettingsExtension = ".ini";
constexpr const char* CannotWriteText = "Unable to write to ";

} // namespace

std::string SettingsFileName() { return platform::ChangeFileExt(platform::ProgramPath(), SettingsExtension); }

std::string DefaultMissionPath() { return platform::PlayerWinePrefix() + WineMissionFolder; }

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

std::string ReadMissionPath(const std::string& exeDir)
{
    const TIniFile settings{SettingsFileName()};
    // A first run (no file yet) looks at the program's own folder, where the
    // sample missions are; a file without the key means the simulator's folder.
    if (!platform::FileExists(settings.FileName()))
        return exeDir;
    return settings.ReadString(SettingsSection, SettingsMissionPathKey, DefaultMissionPath());
}

void WriteMissionPath(const std::string& missionPath)
{
    TIniFile settings{SettingsFileName()};
    settings.WriteString(SettingsSection, SettingsMissionPathKey, missionPath);
}

} // namespace kmfm
