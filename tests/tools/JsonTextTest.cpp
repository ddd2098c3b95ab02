// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Texts with backslashes and quotes in kmfm-list's JSON: every line is valid
// JSON (read by a real parser) and gives back the very text it came from.
#include "tests/support/TempDir.h"
#include "tests/tools/ToolProcess.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace kmfm {
namespace {

using nlohmann::json;
using test::RunKmfmList;

// Texts an escaper gets wrong in different ways: backslashes that must be
// doubled, one before a quote, one before what looks like an escape of its
// own, one at the very end (which would swallow the closing quote).
const std::vector<std::string> Texts = {
    "C:\\Korvane\\Mission\\", "say \\\"hi\\\"", "\\u0041\\n\\t", "ends with \\", "\\\\server\\share",
};

std::vector<json> JsonLines(const std::string& out)
{
    std::vector<json> objects;
    std::istringstream lines{out};
    for (std::string line; std::getline(lines, line);) {
        try {
            objects.push_back(json::parse(line));
        } catch (const json::parse_error& e) {
            ADD_FAILURE() << "not JSON: " << line << "\n" << e.what();
        }
    }
    return objects;
}

class JsonText : public testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < Texts.size(); ++i) {
            tools::TFlight f;
            f.Waypoints = {{0, 0, 333}, {800000, 0, 333}};
            // File names sort by their number, so line i is file i.
            const std::string name = std::to_string(i) + " " + Texts[i] + ".mis";
            files_.push_back(
                dir_.Write(name,
                           tools::TMissionWriter{}.Title(Texts[i]).Briefing("Brief " + Texts[i]).Flight(f).Bytes()));
            names_.push_back(name);
        }
    }

    test::TTempDir dir_;
    std::vector<std::string> files_;
    std::vector<std::string> names_;
};

TEST_F(JsonText, ListingGivesBackFileNamesAndTitles)
{
    const auto run = RunKmfmList({"--json", dir_.Dir()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto objects = JsonLines(run.Out);
    ASSERT_EQ(objects.size(), Texts.size()) << run.Out;
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        EXPECT_EQ(objects[i].at("FileName"), names_[i]);
        EXPECT_EQ(objects[i].at("MisName"), Texts[i]);
    }
}

TEST_F(JsonText, InfoGivesBackFileNameTitleAndBriefing)
{
    std::vector<std::string> args{"--info", "--json"};
    args.insert(args.end(), files_.begin(), files_.end());
    const std::string missing = dir_.Dir() + "gone \\ \\\".mis";
    args.push_back(missing);
    const auto run = RunKmfmList(args);
    EXPECT_EQ(run.Status, 1) << run.Err;
    const auto objects = JsonLines(run.Out);
    ASSERT_EQ(objects.size(), Texts.size() + 1) << run.Out;
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        EXPECT_EQ(objects[i].at("FileName"), files_[i]);
        EXPECT_EQ(objects[i].at("MisName"), Texts[i]);
        EXPECT_EQ(objects[i].at("Briefing"), "Brief " + Texts[i]);
    }
    EXPECT_EQ(objects.back().at("FileName"), missing);
    EXPECT_EQ(objects.back().at("Error"), missing + ": File not found");
}

// Every control character a title may hold is escaped in both modes: the
// raw line holds none, and a JSON reader gives the very text back.
TEST(JsonControls, EveryControlCharacterIsEscaped)
{
    std::string controls = "<";
    for (int c = 0x01; c < 0x20; ++c)
        controls += static_cast<char>(c);
    controls += "\x7f>";
    test::TTempDir dir;
    tools::TFlight f;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}};
    const std::string file =
        dir.Write("c.mis", tools::TMissionWriter{}.Title(controls).Briefing(controls).Flight(f).Bytes());
    const auto listing = RunKmfmList({"--json", dir.Dir()});
    const auto info = RunKmfmList({"--info", "--json", file});
    for (const auto& [out, key] : {std::pair{listing.Out, "MisName"}, std::pair{info.Out, "MisName"}}) {
        for (const char c : out)
            EXPECT_TRUE((static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) || c == '\n')
                << key << ": raw byte " << int(c) << " in " << testing::PrintToString(out);
        const auto objects = JsonLines(out);
        ASSERT_EQ(objects.size(), 1u) << out;
        EXPECT_EQ(objects[0].at(key), controls) << out;
    }
}

// A name that is not UTF-8 is shown as Windows-1252, where ff fe reads as
// the UTF-8 name "ÿþ" reads. Its bytes come along, so a script tells the two
// apart and opens each; a UTF-8 name needs no such field.
TEST(JsonNames, NamesThatAreNotUtf8CarryTheirBytes)
{
    test::TTempDir dir;
    tools::TFlight f;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}};
    const auto mission = [&f](const char* title) { return tools::TMissionWriter{}.Title(title).Flight(f).Bytes(); };
    dir.Write("\xff\xfe.mis", mission("bytes"));
    dir.Write("\xc3\xbf\xc3\xbe.mis", mission("text"));
    dir.Write("\xc1\xbf.mis", mission("overlong")); // not UTF-8, though it looks like it
    const auto run = RunKmfmList({"--json", dir.Dir()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto objects = JsonLines(run.Out);
    ASSERT_EQ(objects.size(), 3u) << run.Out;
    const auto unhex = [](const std::string& hex) {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return bytes;
    };
    for (const auto& o : objects) {
        const std::string title = o.at("MisName");
        if (title == "text") {
            EXPECT_EQ(o.at("FileName"), "\u00ff\u00fe.mis");
            EXPECT_FALSE(o.contains("FileNameBytes")) << o.dump();
            continue;
        }
        const std::string bytes = title == "bytes" ? "fffe2e6d6973" : "c1bf2e6d6973";
        EXPECT_EQ(o.at("FileNameBytes"), bytes) << o.dump();
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / unhex(bytes))) << o.dump();
    }
    // The key follows the name it explains; the name is read as Windows-1252.
    EXPECT_NE(run.Out.find("{\"FileName\": \"\u00ff\u00fe.mis\", \"FileNameBytes\": \"fffe2e6d6973\", "),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("{\"FileName\": \"\u00c1\u00bf.mis\", \"FileNameBytes\": \"c1bf2e6d6973\", "),
              std::string::npos)
        << run.Out;
}

} // namespace
} // namespace kmfm
