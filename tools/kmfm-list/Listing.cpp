#include "tools/kmfm-list/Modes.h"

namespace kmfm::tools {
int RunListing(const std::vector<std::string>&) { return ExitUsage; }
} // namespace kmfm::tools
