#include "app/SimulatorChoice.h"

#include "app/Settings.h"

namespace kmfm {

std::string SimulatorChoiceFileName()
{
    return platform::SimulatorChoiceFileBeside(SettingsFileName());
}

} // namespace kmfm
