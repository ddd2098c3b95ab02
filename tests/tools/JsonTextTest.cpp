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

TEST_F(JsonText, InfoGivesBackFileTitleAndBriefing)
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
        EXPECT_EQ(objects[i].at("File"), files_[i]);
        EXPECT_EQ(objects[i].at("Title"), Texts[i]);
        EXPECT_EQ(objects[i].at("Briefing"), "Brief " + Texts[i]);
    }
    EXPECT_EQ(objects.back().at("File"), missing);
    EXPECT_EQ(objects.back().at("Error"), missing + ": File not found");
}

} // namespace
} // namespace kmfm
