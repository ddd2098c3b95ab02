#include "tools/kmfm-list/Modes.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kmfm::tools::UsageText(), stdout);
            return kmfm::tools::ExitOk;
        }
    }
    if (!args.empty() && args.front() == "--info") {
        args.erase(args.begin());
        return kmfm::tools::RunInfo(args);
    }
    return kmfm::tools::RunListing(args);
}
