// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The player's chosen simulator, stored beside this program's settings file
// (see platform/SimulatorChoice.h for the file and its rules).
#include "platform/SimulatorChoice.h"

#include <string>

namespace kmfm {

using platform::ReadChosenSimulator;
using platform::SimulatorIdKey;
using platform::SimulatorSection;
using platform::WriteChosenSimulator;

// simulator.ini in the settings file's folder.
std::string SimulatorChoiceFileName();

} // namespace kmfm
