// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/SimulatorChoice.h"

#include "platform/DataDirs.h"
#include "platform/Errors.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"

namespace kmfm::platform {

std::string SimulatorChoiceFileBeside(const std::string& settingsFile)
{
    return ExtractFilePath(settingsFile) + "simulator.ini";
}

std::string ProgramSettingsFolder()
{
    if (ProgramLayout() == TLayout::Installed)
        return ConfigHome() + "/kmfm/";
    return ExtractFilePath(ProgramPath());
}

std::string ReadChosenSimulator(const std::string& iniPath)
{
    return GetPrivateProfileString(SimulatorSection, SimulatorIdKey, "", iniPath);
}

void WriteChosenSimulator(const std::string& iniPath, const std::string& id, TSyncCall sync)
{
    if (LineBreakIn(id))
        throw EIniFileException("The simulator cannot be saved in " + iniPath +
                                ": its name contains a line break, which the file cannot hold");
    ForceDirectories(ExtractFilePath(iniPath));
    if (!WritePrivateProfileString(SimulatorSection, SimulatorIdKey, id, iniPath, sync))
        throw EIniFileException("Unable to write to " + iniPath);
}

} // namespace kmfm::platform
