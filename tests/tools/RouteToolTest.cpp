// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list --route, run as the built program: the table, the JSON objects
// (every number reading back as the reader's own double) and the SVG picture.
#include "tests/support/Reference.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolProcess.h"
#include "tools/MissionWriter.h"
#include "tools/RouteMissions.h"

#include "mission/RouteDrawing.h"
#include "mission/TMission.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kmfm {
namespace {

using test::RunKmfmList;
using tools::TFlight;
using tools::TMissionWriter;

// Two flights: 25 units then 10 units at V 10 (2.5 and 1 minutes), then 10
// units at V 7 from a standing start.
std::string TwoFlights(const std::string& title = "Two Flights")
{
    TFlight a;
    // One unit is 32000 in these coordinates, so 800000 gives the leg of 25 and 320000 the leg of
    // 10. Changing a point changes the lengths, minutes and table rows the tests below expect.
    a.Waypoints = {{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 333}};
    TFlight b;
    // The third value decides the speed along with the coordinates: 333 at both ends gives 10,
    // while this leg from 0 to 333 gives 7.
    b.Waypoints = {{0, 320000, 0}, {320000, 320000, 333}};
    b.PreItems = 2;
    return TMissionWriter{}.Title(title).Flight(a).Weather(true).Flight(b).Bytes();
}

// Parses each output line on its own, so the tool must write one complete object per line. A blank
// or malformed line makes parse throw, which fails the calling test; the final newline adds no
// extra entry.
std::vector<nlohmann::json> JsonLines(const std::string& out)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in{out};
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(KmfmListRoute, JsonGivesEveryFlightWaypointAndLegAsTheFormatCountsThem)
{
    test::TTempDir dir;
    const std::string file = dir.Write("two.mis", TwoFlights());
    const test::TToolRun run = RunKmfmList({"--route", "--json", file});
    // The tool's error output goes into the failure message. A status of 127 here would come from
    // the child that could not start the program.
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto lines = JsonLines(run.Out);
    // This has to stop the test on failure, because the next line indexes the first object.
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json& j = lines[0];
    EXPECT_EQ(j["FileName"], file);
    EXPECT_EQ(j["FTime"], 5); // 2.5 + 1 + 1.43
    ASSERT_EQ(j["Flights"].size(), 2u);
    EXPECT_EQ(j["Flights"][0]["Waypoints"],
              nlohmann::json::parse("[[0, 0, 333], [800000, 0, 333], [800000, 320000, 333]]"));
    EXPECT_EQ(j["Flights"][1]["Waypoints"], nlohmann::json::parse("[[0, 320000, 0], [320000, 320000, 333]]"));
    const auto& legs = j["Flights"][0]["Legs"];
    ASSERT_EQ(legs.size(), 2u);
    // Comparing whole objects also rejects a missing or extra field. Key order does not matter,
    // and 25 equals 25.0 because the JSON library compares numbers by value.
    EXPECT_EQ(legs[0], nlohmann::json::parse(R"({"Length": 25, "Speed": 10, "Minutes": 2.5, "Total": 2.5})"));
    EXPECT_EQ(legs[1], nlohmann::json::parse(R"({"Length": 10, "Speed": 10, "Minutes": 1, "Total": 3.5})"));
    const auto& last = j["Flights"][1]["Legs"].at(0);
    EXPECT_EQ(last["Length"], 10.0);
    EXPECT_EQ(last["Speed"], 7.0);
    // The quotient is formed in long double and narrowed once, then compared exactly, so output
    // cut to a few digits such as 1.42857 would fail.
    EXPECT_EQ(last["Minutes"].get<double>(), static_cast<double>(10.0L / 7.0L));
    // Total runs on across flights: the 3.5 minutes of flight 1 plus 1.4286 give about 4.9286. A
    // sum may differ in its last bits, hence the tolerance.
    EXPECT_NEAR(last["Total"].get<double>(), 3.5 + 10.0 / 7.0, 1e-10);
}

// Every number of the JSON reads back as the very double the reader gives,
// over a generated folder's missions, in one run with one object per file.
TEST(KmfmListRoute, JsonNumbersReadBackBitForBit)
{
    test::TTempDir dir;
    test::GenerateDirectory(dir.Path(), 4242, {150, false});
    std::vector<std::string> files;
    // The order of this list matters: it becomes the order of the arguments, and output line i is
    // later compared with file i.
    for (const auto& e : test::ReferenceCatalogue(dir.Path(), false).Entries)
        files.push_back((dir.Path() / e.FileName).string());
    // Guards against passing on an empty or tiny folder, where the loops below would check next to
    // nothing.
    ASSERT_GT(files.size(), 40u);
    std::vector<std::string> args = {"--route", "--json"};
    args.insert(args.end(), files.begin(), files.end());
    const test::TToolRun run = RunKmfmList(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto lines = JsonLines(run.Out);
    ASSERT_EQ(lines.size(), files.size());
    std::size_t legs = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        TMission m;
        TRoute route;
        // The expected values come from loading the same file inside the test process, into a
        // fresh mission and route each time, so nothing carries over from the previous file.
        m.LoadWithRoute(files[i], route);
        EXPECT_EQ(lines[i]["FTime"], m.FTime);
        ASSERT_EQ(lines[i]["Flights"].size(), route.Flights.size());
        for (std::size_t f = 0; f < route.Flights.size(); ++f) {
            const auto& jf = lines[i]["Flights"][f];
            ASSERT_EQ(jf["Waypoints"].size(), route.Flights[f].Waypoints.size());
            for (std::size_t w = 0; w < route.Flights[f].Waypoints.size(); ++w) {
                const TRouteWaypoint& p = route.Flights[f].Waypoints[w];
                EXPECT_EQ(jf["Waypoints"][w], nlohmann::json::array({p.X, p.Y, p.S}));
            }
            ASSERT_EQ(jf["Legs"].size(), route.Flights[f].Legs.size());
            for (std::size_t l = 0; l < route.Flights[f].Legs.size(); ++l) {
                const TRouteLeg& leg = route.Flights[f].Legs[l];
                const auto& jl = jf["Legs"][l];
                // EXPECT_EQ on doubles allows no rounding tolerance, unlike EXPECT_DOUBLE_EQ, so
                // the printed text must carry enough digits to restore the same value.
                EXPECT_EQ(jl["Length"].get<double>(), leg.Length);
                EXPECT_EQ(jl["Speed"].get<double>(), leg.Speed);
                EXPECT_EQ(jl["Minutes"].get<double>(), leg.Minutes);
                EXPECT_EQ(jl["Total"].get<double>(), leg.Total);
                ++legs;
            }
        }
    }
    // Many missions could have no legs at all, and then the exact comparisons above would never
    // run; this count proves that they did.
    EXPECT_GT(legs, 100u);
}

TEST(KmfmListRoute, TableShowsFlightsWaypointsAndLegs)
{
    test::TTempDir dir;
    const std::string two = dir.Write("two.mis", TwoFlights());
    const std::string none = dir.Write("none.mis", TMissionWriter{}.Title("No flight").Weather(false).Bytes());
    const test::TToolRun run = RunKmfmList({"--route", two, none});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Spaces and line ends are part of each expected string, so column widths are tested too. The
    // fifth row is leg 2 of flight 1, from waypoint 2 to 3: length 10, speed 10, 1 minute, total
    // 3.5.
    for (const char* expected : {
             "FTime:     5 min\n",
             "Flight 1:  3 waypoints, 2 legs\n",
             "Flight 2:  2 waypoints, 1 leg\n",
             "         2      800000           0    333\n",
             "    2    2  3                    10                    10                     1                   3.5\n",
             "Flights:   none (no mission flight)\n",
         })
        EXPECT_NE(run.Out.find(expected), std::string::npos) << expected << "\nin:\n" << run.Out;
    EXPECT_LT(run.Out.find("two.mis"), run.Out.find("none.mis")); // in the order given
}

TEST(KmfmListRoute, UnreadableFilesAndUsageErrorsExitAsInfoDoes)
{
    test::TTempDir dir;
    const std::string good = dir.Write("good.mis", TwoFlights());
    // Keeps only the first 60 bytes, so the file exists and opens but ends before the reader has
    // all it needs.
    const std::string cut = dir.Write("cut.mis", TwoFlights().substr(0, 60));
    const std::string missing = dir.Dir() + "missing.mis";

    // The good file stands between two bad ones to show that a failure neither stops the run nor
    // shifts the output: each file still gets its own object, while the exit status reports the
    // failure.
    const test::TToolRun json = RunKmfmList({"--route", "--json", missing, good, cut});
    EXPECT_EQ(json.Status, 1);
    const auto lines = JsonLines(json.Out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["FileName"], missing);
    EXPECT_TRUE(lines[0]["Error"].is_string());
    EXPECT_FALSE(lines[0].contains("Flights"));
    EXPECT_EQ(lines[1]["FTime"], 5);
    EXPECT_NE(lines[2]["Error"].get<std::string>().find("Read beyond end of file"), std::string::npos);

    // Without --json the error for a bad file goes to standard error, and the good file's table
    // still reaches standard output.
    const test::TToolRun text = RunKmfmList({"--route", good, cut});
    EXPECT_EQ(text.Status, 1);
    EXPECT_NE(text.Out.find("good.mis"), std::string::npos);
    EXPECT_NE(text.Err.find("cut.mis"), std::string::npos) << text.Err;

    // Three misuses: no file given, two output formats at once, and a format that does not go with
    // --route. They exit with 2, apart from the 1 used for unreadable files.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--route"}, {"--route", "--json", "--svg", good}, {"--route", "--csv", good}}) {
        const test::TToolRun run = RunKmfmList(args);
        EXPECT_EQ(run.Status, 2) << args.back();
        EXPECT_TRUE(run.Out.empty());
        EXPECT_NE(run.Err.find("usage:"), std::string::npos);
    }
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // Moving on by one character also counts overlapping matches, and the loop ends when find
    // returns npos.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(KmfmListRoute, SvgDrawsTheFirstFilesRouteAsDescribed)
{
    test::TTempDir dir;
    const std::string two = dir.Write("two.mis", TwoFlights("Night & <Day>"));
    const std::string other = dir.Write("one.mis", test::SimpleMission("One", 1));
    const test::TToolRun run = RunKmfmList({"--route", "--svg", two, other});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string& svg = run.Out;
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0),
              0u);
    // Seven is the length of the closing tag plus its newline. Output shorter than that makes
    // substr throw, which also fails the test.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_NE(svg.find("<title>Mission Route: Night &amp; &lt;Day&gt;</title>"), std::string::npos);

    // The same drawing as the window's: as many lines and points, each text.
    TRoute route;
    TMission m;
    m.LoadWithRoute(two, route);
    const TRouteDrawing d = DescribeRoute(route, 640, 480);
    // The trailing space in the pattern keeps longer element names that begin the same way out of
    // the count. Only the number of lines is compared, not their coordinates.
    EXPECT_EQ(Count(svg, "<line "), d.Lines.size());
    EXPECT_EQ(Count(svg, "<circle "), d.Dots.size());
    for (const auto& t : d.Texts)
        EXPECT_NE(svg.find(">" + t.Text + "</text>"), std::string::npos) << t.Text;
    // The brackets on both sides require the whole text to match. The last leg's 1.4286 minutes
    // appear as 1.4, and a whole minute keeps its decimal as 1.0.
    for (const char* text : {">2.5 min<", ">1.0 min<", ">1.4 min<", ">Flight 2<", ">3<"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    // Flights in their own colours.
    EXPECT_NE(svg.find("stroke=\"#1f5fbf\""), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#c0392b\""), std::string::npos);

    // Without a route, the window's message; an unreadable first file fails
    // with nothing on standard output.
    const std::string none = dir.Write("none.mis", TMissionWriter{}.Title("No flight").Bytes());
    const test::TToolRun empty = RunKmfmList({"--route", "--svg", none});
    // A mission without a route is a valid input here, so the picture with the message counts as
    // success.
    EXPECT_EQ(empty.Status, 0);
    EXPECT_NE(empty.Out.find(">No route in this mission.</text>"), std::string::npos);
    // The readable second file shows that the tool does not fall back to it when the first one
    // fails.
    const test::TToolRun failed = RunKmfmList({"--route", "--svg", dir.Dir() + "missing.mis", two});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_TRUE(failed.Out.empty());
    EXPECT_NE(failed.Err.find("missing.mis"), std::string::npos);
}

// The largest routes a player may be handed: the picture holds what the
// window's holds (20,000 legs, 300 labels looked at, the description's 500
// legs), so it stays a file of a few megabytes (20,000 lines and 20,000 points
// of well under 150 bytes each, a few hundred texts) that any XML reader
// takes (the whole 199,000 legs in one description once made a text block
// past what xmllint accepts).
TEST(KmfmListRoute, SvgOfAHugeRouteIsBoundedAndWellFormed)
{
    test::TTempDir dir;
    const std::string huge = dir.Dir() + "huge.mis";
    tools::ManyFlightsMission(1000, 200).Save(huge);
    const test::TToolRun run = RunKmfmList({"--route", "--svg", huge});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string& svg = run.Out;
    EXPECT_LT(svg.size(), 2 * 20000 * 150u + 500'000u);
    EXPECT_NE(svg.find(">The first 20,000 of 199,000 legs are drawn.</text>"), std::string::npos);
    // Whole flights of 199 legs: two fit in 500, and 199,000 - 398 are left.
    EXPECT_NE(svg.find("and 198,602 more legs</desc>"), std::string::npos) << svg.substr(svg.find("</desc>") - 80, 90);
    EXPECT_LE(Count(svg, "<polygon "), 2000u);
    // Route lines, the legend's samples and the scale bar's three.
    EXPECT_LE(Count(svg, "<line "), 20000u + 1000u + 3u);
    // Each leg's head, as the window draws it.
    EXPECT_GT(Count(svg, "<polygon "), 0u);

    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    const std::string file = dir.Write("huge.svg", svg);
    const std::string check = "xmllint --noout '" + file + "' 2>" + dir.Dir() + "xmllint.txt";
    EXPECT_EQ(std::system(check.c_str()), 0) << "xmllint refused the picture";
}

} // namespace
} // namespace kmfm
