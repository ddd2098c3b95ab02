// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The settings file: section "General", key "MissionPath". Beside the program
// in a build folder; in the player's configuration folder when installed.
#include <string>

namespace kmfm {

inline constexpr const char* SettingsSection = "General";
inline constexpr const char* SettingsMissionPathKey = "MissionPath";

// The program's settings file: its path with the extension replaced by ".ini",
// or $XDG_CONFIG_HOME/kmfm/kmfm.ini (~/.config/kmfm/kmfm.ini) when installed.
std::string SettingsFileName();

// The simulator's mission folder inside the user's Wine prefix, with a final
// separator: the mission directory when the settings file has no value.
std::string DefaultMissionPath();

// A settings-file object for one read or one write, over the profile functions.
class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_{std::move(fileName)} {}
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // Raises platform::EIniFileException "Unable to write to <path>".
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    const std::string& FileName() const noexcept { return fileName_; }

private:
    std::string fileName_;
};

// The mission directory before any settings file exists: the program's own
// folder in a build folder (the samples are there); installed, the simulator's
// folder in the player's Wine prefix when it exists, else the installed samples.
std::string FirstRunMissionPath();

// First run (no settings file): firstRunPath. A file without the key: the
// default. An empty value stays empty.
std::string ReadMissionPath(const std::string& firstRunPath);
// Installed, makes the configuration folder first. Raises
// platform::EIniFileException when the file cannot be written, and for a path
// with a line break, which the file's lines cannot hold.
void WriteMissionPath(const std::string& missionPath);

} // namespace kmfm
