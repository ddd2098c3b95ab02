// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The bytes that make a chunk a mission flight (byte 10) or cloudy weather
// (byte 50) count only when the chunk holds them. Right after a chunk's data
// the file holds the next chunk's length, low byte first: a reader that looks
// one byte too far finds that byte there.
#include "tests/mission/LoadHelpers.h"

#include <gtest/gtest.h>

namespace kmfm {
namespace {

using tools::TMissionWriter;

TEST(ChunkBounds, ByteTenAndByteFiftyBeyondTheirChunkDoNotCount)
{
    // Ten bytes of a flight, up to the waypoint counts; fifty of a weather chunk.
    std::string flight(10, '\0');
    flight[0] = 1;
    flight[6] = 3;
    flight[7] = 5;
    std::string weather(50, '\0');
    weather[0] = 10;
    for (const std::string& shortChunk : {flight, weather}) {
        // Lengths 4 and 260 both start with the byte 4, the flight marker.
        for (const std::size_t nextLength : {4u, 260u}) {
            const TMission m =
                test::LoadBytes(TMissionWriter{}.RawChunk(shortChunk).RawChunk(std::string(nextLength, '\0')).Bytes());
            const std::string what =
                "a " + std::to_string(shortChunk.size()) + "-byte chunk, then one of " + std::to_string(nextLength);
            EXPECT_EQ(m.WingSize, 0) << what;
            EXPECT_EQ(m.FTime, 0) << what;
            EXPECT_EQ(m.Cloudy, 0) << what;
        }
    }
}

} // namespace
} // namespace kmfm
