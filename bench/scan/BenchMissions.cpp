// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "bench/scan/BenchMissions.h"

#include "tools/MissionWriter.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace kmfm::bench {

std::string BenchMission(std::size_t i)
{
    const auto n = static_cast<int>(i);
    tools::TMissionWriter w;
    w.StartTime(static_cast<int32_t>(100000 + (n * 7919) % 1200000))
        .Side(static_cast<uint8_t>(n % 5))
        .MisClass(static_cast<uint8_t>(n % 5))
        .Title("  Operation " + std::to_string(n) + ": strike on the river crossing")
        .Briefing(std::string(1200 + static_cast<std::size_t>(n % 900), 'b') + "\r\n");
    w.RawChunk(std::string(1, '\x03') + std::string(120, 'u'));
    tools::TFlight f;
    f.WingSize = 1 + n % 4;
    f.MisType = static_cast<uint8_t>(n % 13);
    f.PreItems = 2;
    for (int k = 0; k < 12; ++k)
        f.Waypoints.push_back({k * 150000 + n % 1000, (k % 3) * 90000, static_cast<uint16_t>(300 + k * 10)});
    w.Flight(f);
    w.RawChunk(std::string(1, '\x05') + std::string(200, 'g'));
    w.Weather(n % 3 == 0);
    w.RawChunk(std::string(1, '\x07') + std::string(80, 't'));
    return w.Bytes();
}

std::size_t WriteBenchMissions(const std::string& dir, std::size_t count)
{
    std::filesystem::create_directories(dir);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/m%05zu.mis", i);
        const std::string bytes = BenchMission(i);
        std::FILE* out = std::fopen((dir + name).c_str(), "wb");
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            throw std::runtime_error("cannot write " + dir + name);
        std::fclose(out);
        total += bytes.size();
    }
    return total;
}

} // namespace kmfm::bench
