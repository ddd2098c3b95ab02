#include "platform/WinePrefix.h"

#include "platform/ProgramPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kmfm::platform {

std::string PlayerWinePrefix()
{
    std::string prefix;
    if (const char* fromEnv = std::getenv("WINEPREFIX"); fromEnv && *fromEnv)
        prefix = fromEnv;
    else
        prefix = HomeDir() + PathDelim + ".wine";
    while (prefix.size() > 1 && prefix.back() == PathDelim)
        prefix.pop_back();
    return prefix;
}

bool IsWinePrefix(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root{folder};
    return fs::is_directory(root / "drive_c", error) && fs::is_regular_file(root / "system.reg", error);
}

} // namespace kmfm::platform
