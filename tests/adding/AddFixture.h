// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A mission directory inside a temporary folder, an observer that answers as
// a test scripts it, and missions made with the mission writer.
#include "adding/AddMissions.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kmfm::test {

// File bytes that print as their size and a checksum, so a failed
// comparison of folders stays readable.
struct TBytes {
    std::string Value;
    bool operator==(const TBytes& other) const { return Value == other.Value; }
};
void PrintTo(const TBytes& bytes, std::ostream* os);
using TFiles = std::map<std::string, TBytes>;

// A mission with a flight (the reader keeps it); distinct titles give
// distinct bytes.
std::string Mission(const std::string& title);
// A file the reader takes but the list never shows (no mission flight).
std::string NoFlight();

class TScriptedObserver : public TAddObserver {
public:
    explicit TScriptedObserver(std::filesystem::path trash) : trash_{std::move(trash)} {}

    bool CancelRequested() override { return cancelWhen && cancelWhen(working); }
    void Working(const std::string& current, double fraction) override
    {
        working.push_back(current);
        fractions.push_back(fraction);
    }
    TClashReply AskClash(const std::string& name) override
    {
        asked.push_back(name);
        return reply;
    }
    void Trash(const std::string& path) override;

    TClashReply reply{};
    std::function<bool(const std::vector<std::string>& working)> cancelWhen;
    std::vector<std::string> working;
    std::vector<double> fractions;
    std::vector<std::string> asked;
    std::vector<std::string> trashed;

private:
    std::filesystem::path trash_;
};

class TAddFixture {
public:
    TAddFixture();
    // A source file outside the mission directory.
    std::string Source(const std::string& name, const std::string& bytes) const;
    TAddResult Add(const std::vector<std::string>& paths, const TAddLimits& limits = {});
    // Every file of the mission directory with its bytes.
    TFiles Folder() const;
    // Every file, link or device under the temporary root outside the mission
    // directory (two folders deep, so that "../../" stays inside the root),
    // the sources and the trash: what an addition must never make.
    std::vector<std::string> Elsewhere() const;

    TTempDir root;
    std::filesystem::path missions;
    std::filesystem::path sources;
    TScriptedObserver observer;
};

} // namespace kmfm::test
