// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Builds the bytes of mission (*.mis) and track (*.trk) files, for tests,
// sample missions, fuzz seeds and benchmarks. Qt-free.
//
// File layout written (all numbers little-endian):
//   45 header bytes (start time at 8, side at 16, class at 17, the rest as set),
//   title length (2) + title, briefing length (2) + briefing,
//   chunks in the order added (2-byte length + data), then a 2-byte zero length.
//
// Typical use:
//   TMissionWriter w;
//   w.StartTime(400000).Side(3).MisClass(2).Title("Dawn Patrol").Briefing("Fly.\r\n");
//   TFlight f;
//   f.WingSize = 2; f.MisType = 6;
//   f.Waypoints = {{0, 0, 333}, {320000, 0, 333}};
//   w.Flight(f).Weather(true);
//   w.Save("/tmp/x.mis");          // or w.Bytes()
//
// Malformed files: TitleLength/BriefingLength override the length written
// before a text; RawChunk/RawChunkWithLength add any chunk bytes;
// Terminator(false) leaves out the final zero length; CutAt(n) keeps only the
// first n bytes of the output.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kmfm::tools {

inline constexpr std::size_t HeaderSize = 45;       // bytes before the title length
inline constexpr std::size_t FlightHeaderSize = 22; // flight-chunk bytes before the pre-items
inline constexpr std::size_t WaypointSize = 18;
inline constexpr std::size_t WeatherChunkSize = 51;
inline constexpr uint8_t FlightKind = 1;
inline constexpr uint8_t WeatherKind = 10;
inline constexpr uint8_t FlightMarker = 4;

struct TWaypoint {
    int32_t X{0};  // waypoint offset 0
    int32_t Y{0};  // waypoint offset 8
    uint16_t S{0}; // waypoint offset 12 (speed)
};

// A mission-flight chunk (kind 1).
struct TFlight {
    int WingSize{1};                      // byte 6 = WingSize - 1 (kept to 8 bits)
    std::optional<uint8_t> WingByte;      // writes byte 6 raw instead (e.g. 255)
    uint8_t MisType{0};                   // byte 7
    std::vector<TWaypoint> Waypoints;     // written after the pre-items
    std::optional<uint8_t> WaypointCount; // byte 8; default Waypoints.size()
    uint8_t PreItems{0};                  // byte 9: m 4-byte items before the waypoints
    uint8_t Marker{FlightMarker};         // byte 10; anything but 4 is not a flight
    std::size_t TrailingBytes{0};         // zero bytes appended after the waypoints
    std::optional<std::size_t> Length;    // cut (or zero-pad) the chunk data to this size
    uint8_t Fill{0};                      // value of the bytes not named above
};

// A weather chunk (kind 10): byte 50 is the cloudy flag.
struct TWeather {
    bool Cloudy{false};
    uint8_t CloudyByte{1};             // value written at byte 50 when Cloudy
    std::optional<std::size_t> Length; // default 51; shorter cuts byte 50 off
};

// The data of one flight or weather chunk (without its length), for callers
// that assemble chunks themselves.
std::string FlightChunkData(const TFlight& flight);
std::string WeatherChunkData(const TWeather& weather);

class TMissionWriter {
public:
    TMissionWriter();

    // Header.
    TMissionWriter& StartTime(int32_t sixteenths);                 // offset 8
    TMissionWriter& Side(uint8_t code);                            // offset 16
    TMissionWriter& MisClass(uint8_t code);                        // offset 17
    TMissionWriter& HeaderByte(std::size_t offset, uint8_t value); // any offset < 45
    TMissionWriter& HeaderBytes(const std::string& all45);         // all 45 at once

    // Texts: bytes kept as given (zeros inside allowed). The length before each
    // is the text's size unless overridden (the text is still written whole).
    TMissionWriter& Title(std::string bytes);
    TMissionWriter& Briefing(std::string bytes);
    TMissionWriter& TitleLength(uint16_t raw);
    TMissionWriter& BriefingLength(uint16_t raw);

    // Chunks, written in the order added.
    TMissionWriter& Flight(const TFlight& flight);
    TMissionWriter& Weather(bool cloudy);
    TMissionWriter& Weather(const TWeather& weather);
    TMissionWriter& RawChunk(const std::string& data); // length = data size (must fit 16 bits)
    TMissionWriter& RawChunkWithLength(uint16_t length, const std::string& data);
    TMissionWriter& RawBytes(const std::string& bytes); // anything, written as is

    // End of file.
    TMissionWriter& Terminator(bool write);             // default: written
    TMissionWriter& CutAt(std::size_t size);            // keep only the first size bytes
    TMissionWriter& TrailingGarbage(std::string bytes); // after the terminator

    std::string Bytes() const;
    // Writes Bytes() to path; throws std::runtime_error when that fails.
    void Save(const std::string& path) const;

private:
    std::string header_;
    std::string title_;
    std::string briefing_;
    std::optional<uint16_t> titleLength_;
    std::optional<uint16_t> briefingLength_;
    std::string body_; // chunks as written
    bool terminator_{true};
    std::optional<std::size_t> cut_;
    std::string trailing_;
};

// Little-endian helpers, also handy for building odd chunks by hand.
void PutU16(std::string& out, uint16_t value);
void PutU32(std::string& out, uint32_t value);
void SetU16(std::string& out, std::size_t offset, uint16_t value);
void SetU32(std::string& out, std::size_t offset, uint32_t value);

} // namespace kmfm::tools
