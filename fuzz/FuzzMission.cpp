// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// libFuzzer target: any bytes as a mission file. The reader must either load
// them or raise its input/output error; nothing else may happen.
#include "mission/CodeTables.h"
#include "mission/RouteDrawing.h"
#include "mission/TMission.h"
#include "platform/Errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input lives in an in-memory file, reached by path as any mission file is.
struct TMemoryFile {
    int fd{-1};
    std::string path;
    TMemoryFile()
    {
        fd = memfd_create("fuzz.mis", MFD_CLOEXEC);
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    void Fill(const uint8_t* data, size_t size) const
    {
        if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TMemoryFile file;
    static kmfm::TMission mission; // reused across inputs, as the program does
    file.Fill(data, size);
    try {
        mission.Load(file.path);
    } catch (const kmfm::platform::EInOutError& e) {
        if (e.ErrorCode() != kmfm::platform::EInOutError::ReadBeyondEnd)
            std::abort(); // only a short file can fail here
        return 0;
    }
    if (mission.Cloudy > 1 || mission.FTime < 0 || mission.Title.size() > mission.TitleLen ||
        mission.Briefing.size() > mission.BriefingLen)
        std::abort();
    // The code tables take any code.
    (void)kmfm::SideToStr(mission.Side);
    (void)kmfm::MisClassToStr(mission.MisClass);
    (void)kmfm::MisTypeToStr(mission.MisType);
    (void)kmfm::StartTimeToStr(mission.StartTime);

    // The route load agrees with the plain one, and its picture stays inside
    // its box whatever the coordinates.
    static kmfm::TMission withRoute;
    kmfm::TRoute route;
    withRoute.LoadWithRoute(file.path, route);
    if (withRoute.FTime != mission.FTime)
        std::abort();
    const kmfm::TRouteDrawing picture = kmfm::DescribeRoute(route, 400, 300);
    for (const auto& line : picture.Lines)
        for (const auto& p : {line.From, line.To})
            if (!(p.X >= 0 && p.X <= 400 && p.Y >= 0 && p.Y <= 300))
                std::abort();
    (void)kmfm::RouteLegsText(route);
    return 0;
}
