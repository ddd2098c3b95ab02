// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/adding/AddFixture.h"

#include "tests/support/TestFiles.h"
#include "tools/MissionWriter.h"

namespace fs = std::filesystem;

namespace kmfm::test {

std::string Mission(const std::string& title)
{
    tools::TFlight flight;
    flight.WingSize = 2;
    flight.Waypoints = {{0, 0, 333}, {320000, 0, 333}};
    tools::TMissionWriter writer;
    writer.Title(title).Briefing("Fly.\r\n").Flight(flight);
    return writer.Bytes();
}

std::string NoFlight()
{
    tools::TMissionWriter writer;
    writer.Title("Empty sky");
    return writer.Bytes();
}

void TScriptedObserver::Trash(const std::string& path)
{
    trashed.push_back(path);
    fs::create_directories(trash_);
    fs::rename(path, trash_ / fs::path{path}.filename());
}

TAddFixture::TAddFixture()
    : missions{root.Path() / "deep" / "er" / "Mission"},
      sources{root.Path() / "sources"},
      observer{root.Path() / "Trash"}
{
    fs::create_directories(missions);
    fs::create_directories(sources);
}

std::string TAddFixture::Source(const std::string& name, const std::string& bytes) const
{
    return root.Write("sources/" + name, bytes);
}

TAddResult TAddFixture::Add(const std::vector<std::string>& paths, const TAddLimits& limits)
{
    return AddMissions(paths, missions.string() + "/", observer, limits);
}

void PrintTo(const TBytes& bytes, std::ostream* os)
{
    std::size_t sum = 0;
    for (unsigned char c : bytes.Value)
        sum = sum * 31 + c;
    *os << bytes.Value.size() << " bytes, checksum " << sum % 1000000;
}

TFiles TAddFixture::Folder() const
{
    TFiles files;
    for (const auto& entry : fs::directory_iterator{missions})
        files[entry.path().filename().string()] = {entry.is_regular_file() ? FileBytes(entry.path()) : "<not a file>"};
    return files;
}

std::vector<std::string> TAddFixture::Elsewhere() const
{
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator{root.Path()}; it != fs::recursive_directory_iterator{}; ++it) {
        const fs::path& p = it->path();
        if (p == missions || p == sources || p == root.Path() / "Trash") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory() || it->is_symlink())
            found.push_back(p.lexically_relative(root.Path()).string());
    }
    return found;
}

} // namespace kmfm::test
