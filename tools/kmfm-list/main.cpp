#include "tools/kmfm-list/Modes.h"

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // Options stop at "--"; a file named "--info" after it is a file.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::any_of(args.begin(), optionsEnd, [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        std::fputs(kmfm::tools::UsageText(), stdout);
        return kmfm::tools::ExitOk;
    }
    if (const auto info = std::find(args.begin(), optionsEnd, "--info"); info != optionsEnd) {
        args.erase(info);
        return kmfm::tools::RunInfo(args);
    }
    return kmfm::tools::RunListing(args);
}
