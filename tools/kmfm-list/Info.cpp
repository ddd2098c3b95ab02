#include "tools/kmfm-list/Modes.h"

namespace kmfm::tools {
int RunInfo(const std::vector<std::string>&) { return ExitUsage; }
const char* UsageText() { return "usage: kmfm-list ...\n"; }
} // namespace kmfm::tools
