// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// An independent reading of a mission directory, for checking the catalogue
// against: its own listing (std::filesystem), its own parse of the file bytes
// and its own code tables. Plus a generator of directories full of the
// awkward cases a player's folder can hold.
#include "catalogue/Filter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kmfm::test {

struct TRefEntry {
    std::string FileName;
    int32_t StartTime{};
    int TimeOfDay{};
    int Cloudy{};
    int Side{};
    std::string MisClass;
    std::string MisName; // 8-bit, as in the file
    std::string MisType;
    int FTime{};
    bool FTimeNearHalf{}; // total lies within rounding noise of x.5
    int WingSize{};
};

struct TRefFailure {
    std::string FileName;
    std::string Reason;
};

struct TRefCatalogue {
    std::vector<TRefEntry> Entries; // every file with a mission flight, unfiltered
    std::vector<TRefFailure> Failures;
};

// Reads dir for "mis" or "trk" files the way the catalogue is meant to.
TRefCatalogue ReferenceCatalogue(const std::filesystem::path& dir, bool video);

// The filter's verdict, from the category tables written out independently.
bool ReferencePass(const TRefEntry& e, const TFilterSettings& s);

// The entry as the catalogue would hold it (for handing to PassFilter).
TMisInfo ToMisInfo(const TRefEntry& e);

// Windows-1252 bytes to UTF-8, for the bytes the generator uses (ASCII and
// 0xA0..0xFF).
std::string Latin1ToUtf8(const std::string& bytes);

struct TGenerateOptions {
    int Files{60};
    bool Unreadable{true}; // cut-short files (and, when not root, a file without read permission)
};

// Fills dir with a random mix of missions, recordings, skipped files, folders
// and links named like missions, and unrelated files. Returns the number of
// directory entries made.
int GenerateDirectory(const std::filesystem::path& dir, uint32_t seed, const TGenerateOptions& options = {});

// Ordinary file bytes of one mission with a route of `legs` one-minute legs.
std::string SimpleMission(const std::string& title, int legs, uint8_t side = 1, uint8_t misClass = 2,
                          uint8_t misType = 2, int32_t startTime = 500000, bool cloudy = false, int wingSize = 2);

} // namespace kmfm::test
