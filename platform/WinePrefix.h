#pragma once
// The player's Wine prefix: where the simulator, its missions and the
// program registered for its files live on Linux.
#include <string>

namespace kmfm::platform {

// WINEPREFIX when it is set and not empty, else ~/.wine; no final separator.
// The folder need not exist.
std::string PlayerWinePrefix();

// A Wine prefix is a folder that holds drive_c and system.reg.
bool IsWinePrefix(const std::string& folder);

} // namespace kmfm::platform
