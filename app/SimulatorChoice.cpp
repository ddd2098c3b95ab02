// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "app/SimulatorChoice.h"

#include "app/Settings.h"

namespace kmfm {

std::string SimulatorChoiceFileName()
{
    return platform::SimulatorChoiceFileBeside(SettingsFileName());
}

} // namespace kmfm
