#include "app/SimulatorChoice.h"

#include "app/Settings.h"
#include "platform/DataDirs.h"
#include "platform/Errors.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"

namespace kmfm {

std::string SimulatorChoiceFileName()
{
    return platform::ExtractFilePath(SettingsFileName()) + "simulator.ini";
}

std::string ReadChosenSimulator(const std::string& iniPath)
{
    return platform::GetPrivateProfileString(SimulatorSection, SimulatorIdKey, "", iniPath);
}

void WriteChosenSimulator(const std::string& iniPath, const std::string& id)
{
    if (platform::LineBreakIn(id))
        throw platform::EIniFileException("The simulator cannot be saved in " + iniPath +
                                          ": its name contains a line break, which the file cannot hold");
    platform::ForceDirectories(platform::ExtractFilePath(iniPath));
    if (!platform::WritePrivateProfileString(SimulatorSection, SimulatorIdKey, id, iniPath))
        throw platform::EIniFileException("Unable to write to " + iniPath);
}

} // namespace kmfm
