#include "tools/kmfm-list/Captions.h"
#include "tools/kmfm-list/Modes.h"
#include "tools/kmfm-list/Output.h"

#include <algorithm>

namespace {

int Run(std::vector<std::string> args)
{
    // Options stop at "--"; a file named "--info" after it is a file.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::any_of(args.begin(), optionsEnd, [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        kmfm::tools::Print(kmfm::tools::UsageText());
        return kmfm::tools::ExitOk;
    }
    if (std::find(args.begin(), optionsEnd, "--version") != optionsEnd) {
        kmfm::tools::Print("kmfm-list " KMFM_VERSION "\n");
        return kmfm::tools::ExitOk;
    }
    // For the build, which writes the completion and the manual page from it,
    // and for scripts: the filter options' captions.
    if (args.size() == 1 && args[0] == "--list-captions") {
        kmfm::tools::Print(kmfm::tools::CaptionList());
        return kmfm::tools::ExitOk;
    }
    if (const auto info = std::find(args.begin(), optionsEnd, "--info"); info != optionsEnd) {
        args.erase(info);
        return kmfm::tools::RunInfo(args);
    }
    if (const auto route = std::find(args.begin(), optionsEnd, "--route"); route != optionsEnd) {
        args.erase(route);
        return kmfm::tools::RunRoute(args);
    }
    if (const auto simulators = std::find(args.begin(), optionsEnd, "--simulators"); simulators != optionsEnd) {
        args.erase(simulators);
        return kmfm::tools::RunSimulators(args);
    }
    return kmfm::tools::RunListing(args);
}

} // namespace

int main(int argc, char* argv[])
{
    return kmfm::tools::FinishOutput(Run({argv + 1, argv + argc}));
}
