// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list and the program's library: the JSON's LastStarted, Starts and
// Favourite, the orders last-started and favourites-first with and without
// --reverse, a mission renamed outside found by its bytes, the store of an
// installed program, and a damaged store reported and left alone.
#include "platform/LibraryStore.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace kmfm {
namespace {

namespace fs = std::filesystem;

std::string Mission(const std::string& title)
{
    tools::TFlight f;
    f.WingSize = 2;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}};
    return tools::TMissionWriter{}.Title(title).Briefing("Go.").Flight(f).Bytes();
}

std::string Quoted(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string{"'\\''"} : std::string(1, c);
    return q + "'";
}

struct TRun {
    int Status{-1};
    std::string Out;
    std::string Err;
};

// 2023-11-14T22:13:20Z and ten minutes later; 2020-09-13T12:26:40Z.
constexpr int64_t T1 = 1'700'000'000;
constexpr int64_t T2 = 1'700'000'600;
constexpr int64_t T0 = 1'600'000'000;

class LibraryListing : public testing::Test {
protected:
    LibraryListing()
    {
        // A copy of the tool in a build folder of its own: its library is this test's.
        fs::create_directories(tool_ + "Media");
        fs::copy_file(test::BinDir() + "/kmfm-list", tool_ + "kmfm-list");
        // File names and titles in different orders.
        for (const auto& [name, title] : std::vector<std::pair<std::string, std::string>>{
                 {"a.mis", "Zulu"}, {"b.mis", "Alpha"}, {"c.mis", "Mike"}, {"d.mis", "Bravo"}, {"Sub/e.mis", "Echo"}})
            missions_.Write(name, Mission(title));
        platform::TLibraryStore s{tool_ + "kmfm-library"};
        s.RecordStart(dir_ + "c.mis", T1);
        s.RecordStart(dir_ + "c.mis", T1);
        s.RecordStart(dir_ + "a.mis", T2);
        s.RecordStart(dir_ + "Sub/e.mis", T0);
        s.SetFavourite(dir_ + "a.mis", true);
        s.SetFavourite(dir_ + "d.mis", true);
        s.Save();
    }

    TRun Run(const std::vector<std::string>& args, const std::string& tool = {}) const
    {
        std::string command = Quoted(tool.empty() ? tool_ + "kmfm-list" : tool);
        for (const auto& a : args)
            command += " " + Quoted(a);
        command += " 2>" + Quoted(temp_.Dir() + "stderr");
        TRun run;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.Out.append(buffer, got);
        const int wait = ::pclose(pipe);
        run.Status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
        run.Err = test::FileBytes(temp_.Dir() + "stderr");
        return run;
    }

    std::vector<nlohmann::json> Rows(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all{"--json", "--recursive"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back(dir_);
        const TRun r = Run(all);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        std::vector<nlohmann::json> rows;
        std::istringstream lines{r.Out};
        for (std::string line; std::getline(lines, line);)
            rows.push_back(nlohmann::json::parse(line));
        return rows;
    }

    std::vector<std::string> Names(const std::vector<std::string>& args) const
    {
        std::vector<std::string> names;
        for (const nlohmann::json& row : Rows(args))
            names.push_back(row.at("FileName").get<std::string>());
        return names;
    }

    test::TTempDir temp_;
    std::string tool_ = temp_.Dir() + "build/";
    test::TTempDir missions_;
    std::string dir_ = missions_.Dir();
};

TEST_F(LibraryListing, JsonCarriesLastStartedStartsAndFavourite)
{
    const std::vector<nlohmann::json> rows = Rows({});
    ASSERT_EQ(rows.size(), 5U);
    struct TWant {
        const char* name;
        nlohmann::json last;
        int starts;
        bool favourite;
    };
    const TWant want[] = {{"a.mis", "2023-11-14T22:23:20Z", 1, true},
                          {"b.mis", nullptr, 0, false},
                          {"c.mis", "2023-11-14T22:13:20Z", 2, false},
                          {"d.mis", nullptr, 0, true},
                          {"Sub/e.mis", "2020-09-13T12:26:40Z", 1, false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("FileName"), want[i].name);
        EXPECT_EQ(rows[i].at("LastStarted"), want[i].last) << want[i].name;
        EXPECT_EQ(rows[i].at("Starts"), want[i].starts) << want[i].name;
        EXPECT_EQ(rows[i].at("Favourite"), want[i].favourite) << want[i].name;
    }
    // The title is untouched by the mark.
    EXPECT_EQ(rows[0].at("MisName"), "Zulu");
}

TEST_F(LibraryListing, LastStartedAndFavouritesFirstOrders)
{
    using TNames = std::vector<std::string>;
    const struct {
        std::vector<std::string> args;
        TNames want;
    } cases[] = {
        {{"--sort", "last-started"}, {"a.mis", "c.mis", "Sub/e.mis", "b.mis", "d.mis"}},
        {{"--sort", "last-started", "--reverse"}, {"b.mis", "d.mis", "Sub/e.mis", "c.mis", "a.mis"}},
        {{"--sort", "favourites-first"}, {"a.mis", "d.mis", "b.mis", "c.mis", "Sub/e.mis"}},
        {{"--sort", "favourites-first", "--reverse"}, {"Sub/e.mis", "c.mis", "b.mis", "d.mis", "a.mis"}},
        // Titles: Alpha b, Bravo d, Echo e, Mike c, Zulu a.
        {{"--sort", "title", "--sort", "favourites-first"}, {"d.mis", "a.mis", "b.mis", "Sub/e.mis", "c.mis"}},
        {{"--sort", "last-started", "--sort", "favourites-first"}, {"a.mis", "d.mis", "c.mis", "Sub/e.mis", "b.mis"}},
        {{"--sort", "favourites-first", "--sort", "title"}, {"d.mis", "a.mis", "b.mis", "Sub/e.mis", "c.mis"}},
    };
    for (const auto& c : cases) {
        std::string described;
        for (const std::string& a : c.args)
            described += a + " ";
        EXPECT_EQ(Names(c.args), c.want) << described;
    }
    const TRun table = Run({"--sort", "last-started", dir_});
    EXPECT_EQ(table.Status, 0) << table.Err;
    EXPECT_LT(table.Out.find("a.mis"), table.Out.find("c.mis")) << table.Out;
    EXPECT_LT(table.Out.find("c.mis"), table.Out.find("b.mis")) << table.Out;
}

TEST_F(LibraryListing, AMissionRenamedOutsideKeepsItsRecordAndTheStoreIsNotWritten)
{
    const std::string before = test::FileBytes(tool_ + "kmfm-library");
    fs::rename(dir_ + "c.mis", dir_ + "Sub/renamed.mis");
    const std::vector<nlohmann::json> rows = Rows({"--sort", "last-started"});
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[1].at("FileName"), "Sub/renamed.mis");
    EXPECT_EQ(rows[1].at("Starts"), 2);
    EXPECT_EQ(test::FileBytes(tool_ + "kmfm-library"), before);
}

TEST_F(LibraryListing, AnInstalledProgramReadsTheStateFolder)
{
    const std::string prefix = temp_.Dir() + "usr/";
    fs::create_directories(prefix + "bin");
    fs::create_directories(prefix + "share/kmfm");
    fs::copy_file(test::BinDir() + "/kmfm-list", prefix + "bin/kmfm-list");
    const test::TEnvVar state{"XDG_STATE_HOME", temp_.Dir() + "state"};
    fs::create_directories(temp_.Dir() + "state/kmfm");
    fs::copy_file(tool_ + "kmfm-library", temp_.Dir() + "state/kmfm/library");
    const TRun r = Run({"--json", "--sort", "favourites-first", dir_}, prefix + "bin/kmfm-list");
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')).find("\"FileName\": \"a.mis\""), 1U) << r.Out;
}

TEST_F(LibraryListing, ADamagedStoreIsReportedAndLeftWhereItIs)
{
    std::ofstream{tool_ + "kmfm-library", std::ios::binary | std::ios::trunc} << "not a library\n";
    const TRun r = Run({"--json", dir_});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find(tool_ + "kmfm-library"), std::string::npos) << r.Err;
    EXPECT_NE(r.Out.find("\"Starts\": 0"), std::string::npos);
    EXPECT_EQ(r.Out.find("\"Starts\": 2"), std::string::npos);
    EXPECT_EQ(test::FileBytes(tool_ + "kmfm-library"), "not a library\n");
    EXPECT_FALSE(fs::exists(tool_ + "kmfm-library.damaged"));
}

} // namespace
} // namespace kmfm
