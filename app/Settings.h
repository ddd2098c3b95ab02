#pragma once
// The settings file beside the program: section "General", key "MissionPath".
#include <string>

namespace kmfm {

inline constexpr const char* SettingsSection = "General";
inline constexpr const char* SettingsMissionPathKey = "MissionPath";

// The program's settings file: its path with the extension replaced by ".ini".
std::string SettingsFileName();

// The simulator's mission folder inside the user's Wine prefix, with a final
// separator: the mission directory when the settings file has no value.
std::string DefaultMissionPath();

// A settings-file object for one read or one write, over the profile functions.
class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_{std::move(fileName)} {}
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // Raises platform::EIniFileException "Unable to write to <path>".
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    const std::string& FileName() const noexcept { return fileName_; }

private:
    std::string fileName_;
};

// First run (no settings file): exeDir. A file without the key: the default.
// An empty value stays empty.
std::string ReadMissionPath(const std::string& exeDir);
void WriteMissionPath(const std::string& missionPath);

} // namespace kmfm
