// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The simulator the player chose in the Simulator window: simulator.ini,
// beside the settings file, section "Simulator", key "Id" (an installation's
// Id, see platform/Simulators.h). A file of its own, written at once, so the
// choice survives the close box while the settings file keeps its own rule
// (only Exit writes it).
#include "platform/Profile.h"

#include <string>

namespace kmfm::platform {

inline constexpr const char* SimulatorSection = "Simulator";
inline constexpr const char* SimulatorIdKey = "Id";

// simulator.ini in the folder of settingsFile.
std::string SimulatorChoiceFileBeside(const std::string& settingsFile);

// The folder the program's settings live in, for the command-line tools that
// sit beside it: the program's own folder in a build folder, the player's
// configuration folder for the program when installed.
std::string ProgramSettingsFolder();

// The stored Id; "" when none (no file, no key).
std::string ReadChosenSimulator(const std::string& iniPath);

// Replaces the file atomically and durably (the old file stays whole on any
// failure); makes the folder when missing. Raises EIniFileException naming
// the file when it cannot be written, and for an id with a line break.
void WriteChosenSimulator(const std::string& iniPath, const std::string& id, TSyncCall sync = nullptr);

} // namespace kmfm::platform
