// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list --recursive: the same entries as the scan of the whole tree, with
// the relative path as FileName, and a folder it cannot read reported.
#include "tests/support/TempDir.h"
#include "tests/tools/ToolProcess.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

std::vector<std::string> FileNames(const std::string& out)
{
    std::vector<std::string> names;
    std::istringstream lines{out};
    for (std::string line; std::getline(lines, line);)
        names.push_back(nlohmann::json::parse(line).at("FileName").get<std::string>());
    return names;
}

TEST(KmfmListRecursive, ListsTheTreeByRelativePathAndNamesWhatFailed)
{
    const test::TTempDir temp;
    for (const char* m : {"b.mis", "Campaign 1/m01.mis", "Campaign 1/Act 2/m02.mis", ".cache/c.mis", "a/x.mis"})
        temp.Write(m, Mission(m));
    temp.Write("Campaign 1/short.mis", Mission("cut").substr(0, 40));
    fs::create_directory_symlink("Campaign 1", temp.Path() / "Link");

    // In file-name order the lines stream; in another order they come from
    // the stored entries: both paths carry the relative names.
    for (const std::vector<std::string>& sort : {std::vector<std::string>{}, {"--sort", "title"}}) {
        std::vector<std::string> args{"--recursive", "--json"};
        args.insert(args.end(), sort.begin(), sort.end());
        args.push_back(temp.Dir());
        const test::TToolRun r = test::RunKmfmList(args);
        EXPECT_EQ(r.Status, 1) << r.Err;
        EXPECT_EQ(FileNames(r.Out),
                  (std::vector<std::string>{"a/x.mis", "b.mis", "Campaign 1/Act 2/m02.mis", "Campaign 1/m01.mis"}));
        EXPECT_EQ(r.Err, "kmfm-list: " + temp.Dir() + "Campaign 1/short.mis: Read beyond end of file\n");
    }
    const test::TToolRun flat = test::RunKmfmList({"--json", temp.Dir()});
    EXPECT_EQ(flat.Status, 0) << flat.Err;
    EXPECT_EQ(FileNames(flat.Out), std::vector<std::string>{"b.mis"});

    const test::TToolRun table = test::RunKmfmList({"--recursive", temp.Dir()});
    EXPECT_NE(table.Out.find("Campaign 1/Act 2/m02.mis"), std::string::npos) << table.Out;
}

} // namespace
} // namespace kmfm
