// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list --info, run as the built program.
#include "platform/CompilerWarnings.h"
#include "tests/support/TempDir.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace kmfm {
namespace {

using tools::TFlight;
using tools::TMissionWriter;

struct TRun {
    int status{-1};
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string{"'\\''"} : std::string(1, c);
    return q + "'";
}

TRun RunTool(const std::vector<std::string>& args)
{
    test::TTempDir scratch;
    const std::string errFile = scratch.Dir() + "stderr";
    std::string command = Quoted(test::BinDir() + "/kmfm-list");
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    for (const auto& a : args) {
        command += " " + Quoted(a);
    }
    KMFM_GCC12_FALSE_RESTRICT_END
    command += " 2>" + Quoted(errFile);
    TRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, got);
    const int wait = ::pclose(pipe);
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    std::ifstream err{errFile, std::ios::binary};
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    return run;
}

class InfoTool : public testing::Test {
protected:
    std::string Flight() const
    {
        TFlight f;
        f.WingSize = 2;
        f.MisType = 6;
        f.Waypoints = {{0, 0, 333}, {800000, 0, 333}};
        return dir.Write("a.mis", TMissionWriter{}
                                      .StartTime(1152000)
                                      .Side(4)
                                      .MisClass(3)
                                      .Title("Caf\xE9 \x93Quote\x94")
                                      .Briefing("Line one\r\nLine \"two\"\r\n")
                                      .Flight(f)
                                      .Weather(true)
                                      .Bytes());
    }
    std::string NoFlight() const
    {
        return dir.Write("b.mis", TMissionWriter{}.StartTime(-16).Side(9).Title("Empty").Bytes());
    }
    test::TTempDir dir;
};

// The listing's shape (class and type as text, the time of day as its code),
// then the briefing and the class and type codes as stored.
TEST_F(InfoTool, JsonGivesOneObjectPerFileWithExactlyTheFacts)
{
    const std::string a = Flight(), b = NoFlight();
    const TRun run = RunTool({"--info", "--json", a, b});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "{\"FileName\": \"" + a +
                  "\", \"StartTime\": 1152000, \"TimeOfDay\": 3, \"Cloudy\": 1, \"Side\": 4, "
                  "\"MisClass\": \"Squadron Leader Mission\", \"MisName\": \"Caf\u00e9 \u201cQuote\u201d\", "
                  "\"MisType\": \"Fighter Sweep\", \"FTime\": 2, \"WingSize\": 2, "
                  "\"LastStarted\": null, \"Starts\": 0, \"Favourite\": false, "
                  "\"Briefing\": \"Line one\\r\\nLine \\\"two\\\"\\r\\n\", \"MisClassCode\": 3, \"MisTypeCode\": 6}\n"
                  "{\"FileName\": \"" +
                  b +
                  "\", \"StartTime\": -16, \"TimeOfDay\": 1, \"Cloudy\": 0, \"Side\": 9, "
                  "\"MisClass\": \"Unclassified\", \"MisName\": \"Empty\", \"MisType\": null, \"FTime\": 0, "
                  "\"WingSize\": 0, \"LastStarted\": null, \"Starts\": 0, \"Favourite\": false, "
                  "\"Briefing\": \"\", \"MisClassCode\": 0, \"MisTypeCode\": null}\n");
}

// One shape for one mission: what the listing says of a file, --info says
// too, field for field, and adds its own fields after them.
TEST_F(InfoTool, JsonHasTheListingsShapeForTheSameFile)
{
    const std::string a = Flight();
    const TRun listing = RunTool({"--json", dir.Dir()});
    const TRun info = RunTool({"--info", "--json", a});
    ASSERT_EQ(listing.status, 0) << listing.err;
    ASSERT_EQ(info.status, 0) << info.err;
    const auto listed = nlohmann::json::parse(listing.out);
    const auto read = nlohmann::json::parse(info.out);
    // The listing names the file in its folder, --info as it was given.
    EXPECT_EQ(listed.at("FileName"), "a.mis");
    EXPECT_EQ(read.at("FileName"), a);
    std::vector<std::string> listedKeys, readKeys;
    for (const auto& [key, value] : listed.items()) {
        listedKeys.push_back(key);
        if (key != "FileName") {
            EXPECT_EQ(read.at(key), value) << key;
        }
    }
    for (const auto& [key, value] : read.items())
        readKeys.push_back(key);
    // nlohmann keeps keys sorted; the extra keys are exactly --info's own.
    std::vector<std::string> extra;
    std::set_difference(readKeys.begin(), readKeys.end(), listedKeys.begin(), listedKeys.end(),
                        std::back_inserter(extra));
    EXPECT_EQ(extra, (std::vector<std::string>{"Briefing", "MisClassCode", "MisTypeCode"}));
    EXPECT_TRUE(read.at("MisClass").is_string());
    EXPECT_TRUE(read.at("MisType").is_string());
}

TEST_F(InfoTool, AFlightWhoseWingByteIs255StillHasItsType)
{
    // WingSize wraps to 0, yet the file holds a mission flight; only a file
    // without one has no type. Type 255 is among them, as is a file read
    // after one that had a flight.
    const auto wrapped = [&](const char* name, uint8_t type) {
        TFlight f;
        f.WingByte = 255;
        f.MisType = type;
        return dir.Write(name, TMissionWriter{}.Flight(f).Bytes());
    };
    const std::string seven = wrapped("seven.mis", 7), top = wrapped("top.mis", 255), none = NoFlight();
    const TRun run = RunTool({"--info", "--json", seven, top, Flight(), none});
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream lines{run.out};
    // The type as text and as its code; the texts are the format's names
    // for codes 7, 255 and 6.
    const std::pair<const char*, const char*> types[] = {
        {"\"MisType\": \"Ground Attack\", \"FTime\": 0, \"WingSize\": 0,", "\"MisTypeCode\": 7}"},
        {"\"MisType\": \"Error\", \"FTime\": 0, \"WingSize\": 0,", "\"MisTypeCode\": 255}"},
        {"\"MisType\": \"Fighter Sweep\", \"FTime\": 2, \"WingSize\": 2,", "\"MisTypeCode\": 6}"},
        {"\"MisType\": null, \"FTime\": 0, \"WingSize\": 0,", "\"MisTypeCode\": null}"}};
    for (const auto& [type, code] : types) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << run.out;
        EXPECT_NE(line.find(type), std::string::npos) << line;
        EXPECT_NE(line.find(code), std::string::npos) << line;
    }

    const TRun text = RunTool({"--info", seven});
    EXPECT_NE(text.out.find("MisType:   7 (Ground Attack)\n"), std::string::npos) << text.out;
}

TEST_F(InfoTool, AFailingFileIsReportedAndTheOthersStillRead)
{
    const std::string a = Flight();
    const std::string cut = dir.Write("cut.mis", TMissionWriter{}.Title("Cut").CutAt(50).Bytes());
    const std::string missing = dir.Dir() + "missing.mis";

    const TRun json = RunTool({"--info", "--json", missing, cut, a});
    EXPECT_EQ(json.status, 1);
    std::istringstream lines{json.out};
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "{\"FileName\": \"" + missing + "\", \"Error\": \"" + missing + ": File not found\"}");
    std::getline(lines, line);
    EXPECT_EQ(line, "{\"FileName\": \"" + cut + "\", \"Error\": \"" + cut + ": Read beyond end of file\"}");
    std::getline(lines, line);
    EXPECT_NE(line.find("\"WingSize\": 2,"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(lines, line));

    const TRun text = RunTool({"--info", cut, a});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "kmfm-list: " + cut + ": Read beyond end of file\n");
    EXPECT_NE(text.out.find("File:      " + a + "\n"), std::string::npos) << text.out;
}

TEST_F(InfoTool, NamesThatAreNotUtf8StillGiveValidJson)
{
    const std::string odd = dir.Write("\xE9t\xE9.mis", TMissionWriter{}.Title("x").Bytes());
    const std::string missing = dir.Dir() + "\xE9.mis";
    const TRun run = RunTool({"--info", "--json", odd, missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("{\"FileName\": \"" + dir.Dir() + "\u00e9t\u00e9.mis\", \"FileNameBytes\": \""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"Error\": \"" + dir.Dir() + "\u00e9.mis: File not found\"}"), std::string::npos)
        << run.out;
}

TEST_F(InfoTool, ReadableBlockPerFile)
{
    const std::string a = Flight(), b = NoFlight();
    const TRun run = RunTool({"--info", a, b});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "File:      " + a +
                           "\n"
                           "Title:     Caf\u00e9 \u201cQuote\u201d\n"
                           "Briefing:  Line one\n"
                           "           Line \"two\"\n"
                           "StartTime: 1152000 (20:00:00, Dusk)\n"
                           "Side:      4 (Turkey)\n"
                           "MisClass:  3 (Squadron Leader Mission)\n"
                           "WingSize:  2\n"
                           "MisType:   6 (Fighter Sweep)\n"
                           "FTime:     2 min\n"
                           "Cloudy:    1 (Cloudy)\n"
                           "\n"
                           "File:      " +
                           b +
                           "\n"
                           "Title:     Empty\n"
                           "Briefing:  \n"
                           "StartTime: -16 (00:00:-01, Night)\n"
                           "Side:      9 (Error)\n"
                           "MisClass:  0 (Unclassified)\n"
                           "WingSize:  0\n"
                           "MisType:   none (no mission flight)\n"
                           "FTime:     0 min\n"
                           "Cloudy:    0 (Clear)\n");
}

TEST_F(InfoTool, UsageErrorsAndHelp)
{
    const std::vector<std::vector<std::string>> bad = {{"--info"},
                                                       {"--info", "--json"},
                                                       {"--info", "--bogus", "x.mis"}};
    for (const auto& args : bad) {
        const TRun run = RunTool(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("usage: kmfm-list"), std::string::npos) << run.err;
        // A short usage that points to --help, not the whole help text.
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Exit status"), std::string::npos) << run.err;
        EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 8) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // After "--" a name that starts with a dash is a file.
    const TRun dashed = RunTool({"--info", "--", "-odd.mis"});
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(dashed.err, "kmfm-list: -odd.mis: File not found\n");

    const TRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"--info", "--json", "--video", "--wing", "--type", "--side", "--time", "--class", "DIR",
                             "FILE", "Exit status"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

// --version answers with the release the tree declares (the project line of
// the top CMakeLists.txt), wherever it stands among the options; after "--"
// it is a directory's name like any other.
TEST_F(InfoTool, VersionIsTheReleaseOfTheTree)
{
    std::ifstream top{test::SourceDir() + "/CMakeLists.txt"};
    std::string line;
    std::string version;
    while (version.empty() && std::getline(top, line))
        if (const auto at = line.find("project(kmfm VERSION "); at != std::string::npos)
            version = line.substr(at + 21, line.find(' ', at + 21) - (at + 21));
    ASSERT_FALSE(version.empty()) << "no project(kmfm VERSION ...) line";

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"--json", "--version"}, {"--version", "no-such-dir"}}) {
        const TRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << args.front() << run.err;
        EXPECT_EQ(run.out, "kmfm-list " + version + "\n");
        EXPECT_EQ(run.err, "");
    }
    const TRun asDir = RunTool({"--", "--version"});
    EXPECT_EQ(asDir.status, 2) << asDir.err;
    EXPECT_EQ(asDir.out, "");
    EXPECT_NE(RunTool({"--help"}).out.find("kmfm-list --version"), std::string::npos);
}

// Every way a briefing breaks its lines (LF, CR LF, a CR alone) starts a
// new line under the first; the breaks that end the text make no empty lines.
TEST_F(InfoTool, EveryKindOfLineBreakIndentsTheNextLine)
{
    const std::string Indent(11, ' ');
    const struct {
        const char* briefing;
        std::string shown;
    } cases[] = {
        {"one\ntwo", "one\n" + Indent + "two"},
        {"one\r\ntwo", "one\n" + Indent + "two"},
        {"one\rtwo", "one\n" + Indent + "two"},
        {"one\n\rtwo", "one\n" + Indent + "\n" + Indent + "two"},
        {"one\r\n\r\n", "one"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.Write("brief.mis", TMissionWriter{}.Title("T").Briefing(c.briefing).Bytes());
        const TRun run = RunTool({"--info", file});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("\nBriefing:  " + c.shown + "\nStartTime: "), std::string::npos)
            << testing::PrintToString(std::string{c.briefing}) << "\n"
            << run.out;
    }
}

} // namespace
} // namespace kmfm
