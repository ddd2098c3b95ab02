#include "platform/Simulators.h"

namespace kmfm::platform {

TSearchPlaces SearchPlacesFromEnvironment(const std::string& missionFolder)
{
    TSearchPlaces places;
    places.MissionFolder = missionFolder;
    return places;
}

std::vector<TInstallation> FindInstallations(const TSearchPlaces&)
{
    return {};
}

std::vector<std::string> SearchedPlaces(const TSearchPlaces&)
{
    return {};
}

TLaunch LaunchCommand(const TInstallation& inst, const std::string&)
{
    throw ESimulatorStart("Starting through " + inst.Launcher + " is not available yet");
}

} // namespace kmfm::platform
