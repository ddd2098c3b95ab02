// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tools/MissionWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace kmfm::tools {

void PutU16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void SetU16(std::string& out, std::size_t offset, uint16_t value)
{
    if (out.size() < offset + 2)
        out.resize(offset + 2, '\0');
    out[offset] = static_cast<char>(value & 0xff);
    out[offset + 1] = static_cast<char>(value >> 8);
}

void SetU32(std::string& out, std::size_t offset, uint32_t value)
{
    if (out.size() < offset + 4)
        out.resize(offset + 4, '\0');
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string FlightChunkData(const TFlight& f)
{
    const std::size_t routeAt = FlightHeaderSize + 4 * std::size_t{f.PreItems};
    std::string d(routeAt + WaypointSize * f.Waypoints.size() + f.TrailingBytes, static_cast<char>(f.Fill));
    d[0] = static_cast<char>(FlightKind);
    d[6] = static_cast<char>(f.WingByte ? *f.WingByte : static_cast<uint8_t>(f.WingSize - 1));
    d[7] = static_cast<char>(f.MisType);
    d[8] = static_cast<char>(f.WaypointCount ? *f.WaypointCount : static_cast<uint8_t>(f.Waypoints.size()));
    d[9] = static_cast<char>(f.PreItems);
    d[10] = static_cast<char>(f.Marker);
    for (std::size_t i = 0; i < f.Waypoints.size(); ++i) {
        const std::size_t at = routeAt + WaypointSize * i;
        SetU32(d, at + 0, static_cast<uint32_t>(f.Waypoints[i].X));
        SetU32(d, at + 8, static_cast<uint32_t>(f.Waypoints[i].Y));
        SetU16(d, at + 12, f.Waypoints[i].S);
    }
    if (f.Length)
        d.resize(*f.Length, '\0');
    return d;
}

std::string WeatherChunkData(const TWeather& w)
{
    std::string d(WeatherChunkSize, '\0');
    d[0] = static_cast<char>(WeatherKind);
    if (w.Cloudy)
        d[50] = static_cast<char>(w.CloudyByte);
    if (w.Length)
        d.resize(*w.Length, '\0');
    return d;
}

TMissionWriter::TMissionWriter() : header_(HeaderSize, '\0') {}

TMissionWriter& TMissionWriter::StartTime(int32_t sixteenths)
{
    SetU32(header_, 8, static_cast<uint32_t>(sixteenths));
    return *this;
}

TMissionWriter& TMissionWriter::Side(uint8_t code)
{
    return HeaderByte(16, code);
}
TMissionWriter& TMissionWriter::MisClass(uint8_t code)
{
    return HeaderByte(17, code);
}

TMissionWriter& TMissionWriter::HeaderByte(std::size_t offset, uint8_t value)
{
    if (offset >= HeaderSize)
        throw std::out_of_range("TMissionWriter::HeaderByte: offset beyond the header");
    header_[offset] = static_cast<char>(value);
    return *this;
}

TMissionWriter& TMissionWriter::HeaderBytes(const std::string& all45)
{
    if (all45.size() != HeaderSize)
        throw std::invalid_argument("TMissionWriter::HeaderBytes: need exactly 45 bytes");
    header_ = all45;
    return *this;
}

TMissionWriter& TMissionWriter::Title(std::string bytes)
{
    title_ = std::move(bytes);
    return *this;
}

TMissionWriter& TMissionWriter::Briefing(std::string bytes)
{
    briefing_ = std::move(bytes);
    return *this;
}

TMissionWriter& TMissionWriter::TitleLength(uint16_t raw)
{
    titleLength_ = raw;
    return *this;
}

TMissionWriter& TMissionWriter::BriefingLength(uint16_t raw)
{
    briefingLength_ = raw;
    return *this;
}

TMissionWriter& TMissionWriter::Flight(const TFlight& flight)
{
    return RawChunk(FlightChunkData(flight));
}

TMissionWriter& TMissionWriter::Weather(bool cloudy)
{
    TWeather w;
    w.Cloudy = cloudy;
    return Weather(w);
}

TMissionWriter& TMissionWriter::Weather(const TWeather& weather)
{
    return RawChunk(WeatherChunkData(weather));
}

TMissionWriter& TMissionWriter::RawChunk(const std::string& data)
{
    if (data.size() > 0xffff)
        throw std::length_error("TMissionWriter::RawChunk: chunk longer than 65535 bytes");
    const auto length = static_cast<uint16_t>(data.size());
    return RawChunkWithLength(length, data);
}

TMissionWriter& TMissionWriter::RawChunkWithLength(uint16_t length, const std::string& data)
{
    PutU16(body_, length);
    body_ += data;
    return *this;
}

TMissionWriter& TMissionWriter::RawBytes(const std::string& bytes)
{
    body_ += bytes;
    return *this;
}

TMissionWriter& TMissionWriter::Terminator(bool write)
{
    terminator_ = write;
    return *this;
}

TMissionWriter& TMissionWriter::CutAt(std::size_t size)
{
    cut_ = size;
    return *this;
}

TMissionWriter& TMissionWriter::TrailingGarbage(std::string bytes)
{
    trailing_ = std::move(bytes);
    return *this;
}

std::string TMissionWriter::Bytes() const
{
    if (!titleLength_ && title_.size() > 0xffff)
        throw std::length_error("TMissionWriter: title longer than 65535 bytes");
    if (!briefingLength_ && briefing_.size() > 0xffff)
        throw std::length_error("TMissionWriter: briefing longer than 65535 bytes");
    std::string out;
    out.reserve(header_.size() + 4 + title_.size() + briefing_.size() + body_.size() + 2 + trailing_.size());
    out += header_;
    PutU16(out, titleLength_ ? *titleLength_ : static_cast<uint16_t>(title_.size()));
    out += title_;
    PutU16(out, briefingLength_ ? *briefingLength_ : static_cast<uint16_t>(briefing_.size()));
    out += briefing_;
    out += body_;
    if (terminator_)
        PutU16(out, 0);
    out += trailing_;
    if (cut_ && *cut_ < out.size())
        out.resize(*cut_);
    return out;
}

void TMissionWriter::Save(const std::string& path) const
{
    const std::string bytes = Bytes();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error(path + ": cannot create: " + std::strerror(errno));
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed)
        throw std::runtime_error(path + ": cannot write");
}

} // namespace kmfm::tools
