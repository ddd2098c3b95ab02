// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The built kmfm-list in its listing mode: what it prints, what its filter
// options select, and how it fails.
#include "catalogue/Filter.h"
#include "platform/CompilerWarnings.h"
#include "tests/support/Reference.h"
#include "tests/support/TempDir.h"
#include "tools/MissionWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using kmfm::TFilterSettings;
using kmfm::test::ReferenceCatalogue;
using kmfm::test::SimpleMission;
using kmfm::test::TRefEntry;
using kmfm::test::TTempDir;

namespace {

struct TRun {
    int status{-1};
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& p)
{
    std::ifstream in{p, std::ios::binary};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs kmfm-list with args (no shell in between, so captions with blanks
// stay one argument), in folder cwd when given.
TRun RunList(const std::vector<std::string>& args, const fs::path& cwd = {})
{
    static const std::string program = kmfm::test::BinDir() + "/kmfm-list";
    TTempDir io;
    const fs::path outPath = io.Path() / "out";
    const fs::path errPath = io.Path() / "err";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    TRun r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    r.out = ReadAll(outPath);
    r.err = ReadAll(errPath);
    return r;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in{text};
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A flat JSON object of strings and integers, which is all the listing prints.
using TJsonValue = std::variant<std::string, long long>;
using TJsonObject = std::vector<std::pair<std::string, TJsonValue>>;

class TJsonReader {
public:
    explicit TJsonReader(const std::string& s) : s_(s) {}

    TJsonObject Object()
    {
        TJsonObject obj;
        Expect('{');
        if (Peek() == '}') {
            ++at_;
            return obj;
        }
        while (true) {
            std::string key = String();
            Expect(':');
            TJsonValue v;
            if (Peek() == '"')
                v = String();
            else if (Word("null") || Word("false"))
                v = 0LL;
            else if (Word("true"))
                v = 1LL;
            else
                v = Integer();
            obj.emplace_back(std::move(key), std::move(v));
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            Expect('}');
            break;
        }
        if (Peek() != '\0')
            throw std::runtime_error("text after the object");
        return obj;
    }

private:
    bool Word(std::string_view w)
    {
        Peek();
        if (s_.compare(at_, w.size(), w) != 0)
            return false;
        at_ += w.size();
        return true;
    }
    char Peek()
    {
        while (at_ < s_.size() && s_[at_] == ' ')
            ++at_;
        return at_ < s_.size() ? s_[at_] : '\0';
    }
    void Expect(char c)
    {
        if (Peek() != c)
            throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(at_));
        ++at_;
    }
    long long Integer()
    {
        std::size_t used = 0;
        const long long v = std::stoll(s_.substr(at_), &used);
        at_ += used;
        return v;
    }
    void Utf8(unsigned cp, std::string& out)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    std::string String()
    {
        Expect('"');
        std::string out;
        while (at_ < s_.size() && s_[at_] != '"') {
            const char c = s_[at_++];
            if (static_cast<unsigned char>(c) < 0x20)
                throw std::runtime_error("raw control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = s_.at(at_++);
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u':
                Utf8(static_cast<unsigned>(std::stoul(s_.substr(at_, 4), nullptr, 16)), out);
                at_ += 4;
                break;
            default: throw std::runtime_error("bad escape");
            }
        }
        Expect('"');
        return out;
    }

    const std::string& s_;
    std::size_t at_{0};
};

const std::vector<std::string> JsonKeys{"FileName",    "StartTime", "TimeOfDay", "Cloudy", "Side",
                                        "MisClass",    "MisName",   "MisType",   "FTime",  "WingSize",
                                        "LastStarted", "Starts",    "Favourite"};

// Compares the tool's JSON lines with the reference entries, row by row.
void ExpectJsonRows(const std::string& out, const std::vector<TRefEntry>& want, const std::string& context)
{
    const auto lines = Lines(out);
    ASSERT_EQ(lines.size(), want.size()) << context << "\n" << out;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::string row = context + " row " + std::to_string(i) + ": " + lines[i];
        TJsonObject obj;
        try {
            obj = TJsonReader(lines[i]).Object();
        } catch (const std::exception& e) {
            ADD_FAILURE() << row << ": not JSON: " << e.what();
            continue;
        }
        std::vector<std::string> keys;
        for (const auto& kv : obj)
            keys.push_back(kv.first);
        EXPECT_EQ(keys, JsonKeys) << row;
        if (keys != JsonKeys)
            continue;
        const TRefEntry& w = want[i];
        const auto text = [&](std::size_t k) { return std::get<std::string>(obj[k].second); };
        const auto number = [&](std::size_t k) { return std::get<long long>(obj[k].second); };
        try {
            EXPECT_EQ(text(0), w.FileName) << row;
            EXPECT_EQ(number(1), w.StartTime) << row;
            EXPECT_EQ(number(2), w.TimeOfDay) << row;
            EXPECT_EQ(number(3), w.Cloudy) << row;
            EXPECT_EQ(number(4), w.Side) << row;
            EXPECT_EQ(text(5), w.MisClass) << row;
            EXPECT_EQ(text(6), kmfm::test::Latin1ToUtf8(w.MisName)) << row;
            EXPECT_EQ(text(7), w.MisType) << row;
            if (!w.FTimeNearHalf) {
                EXPECT_EQ(number(8), w.FTime) << row;
            }
            EXPECT_EQ(number(9), w.WingSize) << row;
        } catch (const std::bad_variant_access&) {
            ADD_FAILURE() << row << ": a value of the wrong JSON type";
        }
    }
}

std::string Expected(const std::string& dir, const kmfm::test::TRefCatalogue& ref)
{
    std::string err;
    for (const auto& f : ref.Failures)
        err += "kmfm-list: " + dir + f.FileName + ": " + f.Reason + "\n";
    return err;
}

TEST(KmfmListListing, JsonAgreesWithReferenceAndReportsFailures)
{
    for (uint32_t seed = 101; seed <= 108; ++seed) {
        TTempDir tmp;
        kmfm::test::GenerateDirectory(tmp.Path(), seed, {.Files = 60});
        for (const bool video : {false, true}) {
            const auto ref = ReferenceCatalogue(tmp.Path(), video);
            std::vector<std::string> args{"--json", tmp.Dir()};
            if (video)
                args.insert(args.begin(), "--video");
            const TRun r = RunList(args);
            const std::string context = "seed " + std::to_string(seed) + (video ? " --video" : "");
            ExpectJsonRows(r.out, ref.Entries, context);
            EXPECT_EQ(r.err, Expected(tmp.Dir(), ref)) << context;
            EXPECT_EQ(r.status, ref.Failures.empty() ? 0 : 1) << context;
        }
    }
}

TEST(KmfmListListing, DefaultsToTheCurrentFolder)
{
    TTempDir tmp;
    tmp.Write("b.mis", SimpleMission("Second", 1));
    tmp.Write("A.MIS", SimpleMission("First", 1));
    tmp.Write("cut.mis", SimpleMission("Cut", 1).substr(0, 50));
    const TRun r = RunList({"--json"}, tmp.Path());
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // A folder named like an option comes after "--"; a one-letter folder is
    // a folder, not an option.
    tmp.Write("-x/a.mis", SimpleMission("Dashed", 1));
    tmp.Write("d/a.mis", SimpleMission("Short", 1));
    EXPECT_EQ(RunList({"--json", "--", "-x"}, tmp.Path()).out.find("Dashed") != std::string::npos, true);
    EXPECT_EQ(RunList({"d", "--json"}, tmp.Path()).out.find("Short") != std::string::npos, true);
    EXPECT_NE(lines[0].find("\"A.MIS\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"b.mis\""), std::string::npos);
    EXPECT_EQ(r.err, "kmfm-list: cut.mis: Read beyond end of file\n");
    EXPECT_EQ(r.status, 1);
}

TEST(KmfmListListing, TableShowsTheMainWindowColumnsInWords)
{
    TTempDir tmp;
    // Dusk (20:30), cloudy, USA, Pilot Mission, Fighter Sweep, 12 one-minute legs, four planes.
    tmp.Write("sweep.mis", SimpleMission("  Evening Sweep", 12, 3, 2, 6, 1152000 + 30 * 60 * 16, true, 4));
    tmp.Write("dawn-patrol-long-name.mis", SimpleMission("Caf\xe9 Patrol", 3, 4, 0, 2, 300000, false, 1));
    const TRun r = RunList({tmp.Dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const std::string& patrol = lines[1];
    const std::string& sweep = lines[2];
    for (const char* word :
         {"Dusk", "Cloudy", "Evening Sweep", "4", "USA", "Fighter Sweep", "12min", "sweep.mis", "Pilot Mission"})
        EXPECT_NE(sweep.find(word), std::string::npos) << word << " in: " << sweep;
    for (const char* word :
         {"Dawn", "Clear", "Caf\xc3\xa9 Patrol", "Turkey", "CAP", "3min", "dawn-patrol-long-name.mis", "Unclassified"})
        EXPECT_NE(patrol.find(word), std::string::npos) << word << " in: " << patrol;
    // The layout: each column as wide as its widest entry, two blanks
    // between columns, Wing and Flight aligned right, nothing after the last
    // column's text (the é is one character).
    // The title's leading blanks are not part of the name the window shows.
    EXPECT_EQ(lines[0],
              "Time of day  Mission        Wing  Side    Type           Flight  File                       Class");
    EXPECT_EQ(patrol, "Dawn Clear   Caf\u00e9 Patrol       1  Turkey  CAP              3min  dawn-patrol-long-name.mis "
                      " Unclassified");
    EXPECT_EQ(
        sweep,
        "Dusk Cloudy  Evening Sweep     4  USA     Fighter Sweep   12min  sweep.mis                  Pilot Mission");
}

// A caption table written out apart from the tool's own, so that a caption
// wired to the wrong flag shows up.
struct TOptionCaptions {
    const char* option;
    bool TFilterSettings::*category;
    std::vector<std::pair<const char*, bool TFilterSettings::*>> captions;
};

const std::vector<TOptionCaptions>& Options()
{
    using S = TFilterSettings;
    static const std::vector<TOptionCaptions> options{
        {"--wing", &S::FilterWS, {{"Solo", &S::cbWS1}, {"2", &S::cbWS2}, {"3", &S::cbWS3}, {"4", &S::cbWS4}}},
        {"--type",
         &S::FilterMT,
         {{"Nothing", &S::cbMTNothing},
          {"Escort", &S::cbMTEscort},
          {"CAP", &S::cbMTCAP},
          {"Intercept", &S::cbMTIntercept},
          {"GAI", &S::cbMTGAI},
          {"CAS", &S::cbMTCAS},
          {"Fighter Sweep", &S::cbMTFighterSwp},
          {"Ground Attack", &S::cbMTGAttack},
          {"Antiradar", &S::cbMTAntiradar},
          {"Pinpoint Strike", &S::cbMTPpStrike},
          {"Antiship Strike", &S::cbMTAsStrike},
          {"Runway Attack", &S::cbMTRwAttack},
          {"Observation", &S::cbMTObserv}}},
        {"--side",
         &S::FilterSD,
         {{"Russia", &S::cbSDRussia},
          {"Ukraine", &S::cbSDUkraine},
          {"Turkey", &S::cbSDTurkey},
          {"USA", &S::cbSDUSA},
          {"Unknown", &S::cbSDUnknown}}},
        {"--time",
         &S::FilterTD,
         {{"Day", &S::cbTDDay}, {"Night", &S::cbTDNight}, {"Dawn", &S::cbTDDawn}, {"Dusk", &S::cbTDDusk}}},
        {"--class",
         &S::FilterMC,
         {{"Not Classified", &S::cbMCNonClass},
          {"Training", &S::cbMCTraining},
          {"Pilot", &S::cbMCPilot},
          {"Squadron Leader", &S::cbMCSqLeader},
          {"General", &S::cbMCGeneral}}},
    };
    return options;
}

// For random combinations of categories and captions, the tool lists exactly
// the entries that the predicate accepts under the matching settings.
TEST(KmfmListListing, FilterOptionsSelectWhatThePredicateAccepts)
{
    TTempDir tmp;
    // A folder with every value of every category well represented.
    int n = 0;
    for (int wing = 1; wing <= 6; ++wing)
        for (int side = 0; side <= 5; ++side)
            for (int k = 0; k < 3; ++k, ++n) {
                const uint8_t type = static_cast<uint8_t>((n * 5 + k) % 15);
                const uint8_t cls = static_cast<uint8_t>((n * 3 + wing) % 7);
                static const int32_t times[] = {100000, 300000, 500000, 1200000, 1224000, 1300000};
                KMFM_GCC12_FALSE_RESTRICT_BEGIN
                tmp.Write("m" + std::to_string(n) + ".mis",
                          SimpleMission("M" + std::to_string(n), n % 4, static_cast<uint8_t>(side), cls, type,
                                        times[(n + k) % 6], n % 2, wing));
                KMFM_GCC12_FALSE_RESTRICT_END
            }
    const auto all = ReferenceCatalogue(tmp.Path(), false);
    ASSERT_EQ(all.Entries.size(), static_cast<std::size_t>(n));

    std::mt19937 rng{20261222};
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 150; ++round) {
        TFilterSettings s;
        std::vector<std::string> args{"--json"};
        std::string described;
        for (const auto& o : Options()) {
            if (pick(0, 2) == 0)
                continue;
            s.*o.category = true;
            std::string list;
            for (const auto& [caption, flag] : o.captions) {
                if (pick(0, 2) != 0)
                    continue;
                s.*flag = true;
                KMFM_GCC12_FALSE_RESTRICT_BEGIN
                list += (list.empty() ? "" : ",") + std::string(caption);
                KMFM_GCC12_FALSE_RESTRICT_END
            }
            args.push_back(o.option);
            args.push_back(list);
            described += std::string(" ") + o.option + " '" + list + "'";
        }
        args.push_back(tmp.Dir());

        std::vector<TRefEntry> want;
        for (const auto& e : all.Entries) {
            const bool accepted = kmfm::PassFilter(kmfm::test::ToMisInfo(e), s);
            EXPECT_EQ(accepted, kmfm::test::ReferencePass(e, s)) << described << " on " << e.FileName;
            if (accepted)
                want.push_back(e);
        }
        const TRun r = RunList(args);
        EXPECT_EQ(r.status, 0) << described << "\n" << r.err;
        ExpectJsonRows(r.out, want, described);
        if (HasFailure())
            break;
    }
}

// The table the completions are written from (--list-options) is the one the
// modes read: each option it lists for a mode is taken in that mode and
// refused in every mode it does not list it for, and the synopsis names it.
TEST(KmfmListListing, OptionListIsWhatEachModeAccepts)
{
    const TRun list = RunList({"--list-options"});
    ASSERT_EQ(list.status, 0) << list.err;
    const TRun help = RunList({"--help"});
    const std::string synopsis = help.out.substr(0, help.out.find("\n\n"));
    std::vector<std::string> modes{"-"};
    std::vector<std::vector<std::string>> options;
    for (const std::string& line : Lines(list.out)) {
        std::vector<std::string> fields;
        std::istringstream in{line};
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 2 && fields[0] == "mode") {
            modes.push_back(fields[1]);
            EXPECT_NE(synopsis.find("kmfm-list --" + fields[1]), std::string::npos) << fields[1];
        } else {
            ASSERT_EQ(fields.size(), 4u) << line;
            ASSERT_EQ(fields[0], "option") << line;
            options.push_back({fields[1], fields[2], fields[3]});
        }
    }
    // What --help documents, as the completions offered it before the table.
    const std::vector<std::vector<std::string>> documented{{"-", "video", "-"},        {"-", "sort", "ORDER"},
                                                           {"-", "side", "LIST"},      {"info", "json", "-"},
                                                           {"route", "json", "-"},     {"route", "svg", "-"},
                                                           {"simulators", "json", "-"}};
    for (const auto& want : documented)
        EXPECT_NE(std::find(options.begin(), options.end(), want), options.end()) << want[0] << " " << want[1];
    for (const std::string& probe : {std::string{"info"}, std::string{"route"}, std::string{"simulators"}})
        EXPECT_NE(std::find(modes.begin(), modes.end(), probe), modes.end()) << probe;

    TTempDir tmp;
    const auto listed = [&options](const std::string& mode, const std::string& option) {
        return std::any_of(options.begin(), options.end(),
                           [&](const auto& o) { return o[0] == mode && o[1] == option; });
    };
    for (const auto& o : options) {
        EXPECT_NE(synopsis.find("--" + o[1]), std::string::npos) << o[1];
        for (const std::string& mode :
             {std::string{"-"}, std::string{"info"}, std::string{"route"}, std::string{"simulators"}}) {
            std::vector<std::string> args;
            if (mode != "-")
                args.push_back("--" + mode);
            args.push_back("--" + o[1]);
            if (o[2] == "ORDER")
                args.push_back("title");
            else if (o[2] != "-")
                args.push_back("");
            if (mode == "info" || mode == "route")
                args.push_back("missing.mis");
            const TRun run = RunList(args, tmp.Path());
            const bool refused = run.err.find("unknown option") != std::string::npos;
            EXPECT_EQ(refused, !listed(mode, o[1])) << mode << " --" << o[1] << ": " << run.err;
            EXPECT_EQ(run.status == 2, refused) << mode << " --" << o[1] << ": " << run.err;
        }
    }
}

// The captions the build writes into the completion and the manual page
// (--list-captions) and those --help names are the ones the options accept,
// option by option, in the dialogs' order.
TEST(KmfmListListing, CaptionListAndHelpNameTheAcceptedCaptions)
{
    const TRun list = RunList({"--list-captions"});
    ASSERT_EQ(list.status, 0) << list.err;
    const auto lines = Lines(list.out);
    ASSERT_EQ(lines.size(), Options().size()) << list.out;
    const TRun help = RunList({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& o = Options()[i];
        std::vector<std::string> fields;
        std::istringstream in{lines[i]};
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        ASSERT_GE(fields.size(), 2u) << lines[i];
        EXPECT_EQ("--" + fields[0], o.option);
        std::vector<std::string> captions(fields.begin() + 2, fields.end());
        std::vector<std::string> want;
        for (const auto& [caption, flag] : o.captions)
            want.push_back(caption);
        EXPECT_EQ(captions, want) << o.option;

        // The option's paragraph of --help, its lines joined.
        const std::string start = std::string{"\n  "} + o.option + " LIST";
        const std::size_t at = help.out.find(start);
        ASSERT_NE(at, std::string::npos) << o.option << "\n" << help.out;
        const std::size_t end = help.out.find("\n  -", at + 1);
        std::string paragraph = help.out.substr(at, end - at);
        std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
        paragraph = std::regex_replace(paragraph, std::regex{" +"}, " ");
        std::string named;
        for (const auto& c : want)
            named += (named.empty() ? ": " : ", ") + c;
        EXPECT_NE(paragraph.find(named), std::string::npos) << paragraph;
    }
}

TEST(KmfmListListing, FilterOptionForms)
{
    TTempDir tmp;
    tmp.Write("solo.mis", SimpleMission("Solo", 1, 1, 2, 2, 500000, false, 1));
    tmp.Write("pair.mis", SimpleMission("Pair", 1, 3, 1, 6, 500000, false, 2));
    struct TCase {
        std::vector<std::string> args;
        std::vector<std::string> names;
    };
    const TCase cases[] = {
        {{"--wing", "Solo"}, {"Solo"}},
        {{"--wing=2"}, {"Pair"}},
        {{"--wing", "Solo, 2"}, {"Pair", "Solo"}},
        {{"--wing", ""}, {}},
        {{"--wing", "2", "--wing", "Solo"}, {"Pair", "Solo"}},
        {{"--class", "Training"}, {"Pair"}},
        {{"--type", "Fighter Sweep", "--side", "USA"}, {"Pair"}},
        {{"--type", "Fighter Sweep", "--side", "Turkey"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--json");
        args.push_back(tmp.Dir());
        const TRun r = RunList(args);
        std::string joined;
        for (const auto& a : c.args)
            joined += "[" + a + "]";
        ASSERT_EQ(r.status, 0) << joined << r.err;
        std::vector<std::string> names;
        for (const auto& line : Lines(r.out))
            names.push_back(std::get<std::string>(TJsonReader(line).Object().at(6).second));
        EXPECT_EQ(names, c.names) << joined;
    }
}

TEST(KmfmListListing, UsageErrorsAndMissingFolder)
{
    TTempDir tmp;
    const std::string file = tmp.Write("plain.mis", SimpleMission("x", 1));
    struct TCase {
        std::vector<std::string> args;
        std::vector<std::string> inMessage;
    };
    const TCase cases[] = {
        {{"--wing", "Five"}, {"Five", "Solo, 2, 3, 4"}},
        {{"--wing", "Solo,five"}, {"five", "Solo, 2, 3, 4"}},
        {{"--class", "Training Mission"},
         {"Training Mission", "Not Classified, Training, Pilot, Squadron Leader, General"}},
        {{"--side", "usa"}, {"usa", "Russia, Ukraine, Turkey, USA, Unknown"}},
        {{"--time", "Noon"}, {"Noon", "Day, Night, Dawn, Dusk"}},
        {{"--type", "Sweep"}, {"Sweep", "Fighter Sweep"}},
        {{"--bogus"}, {"--bogus"}},
        {{"--sort"}, {"--sort", "file-name, title, flight-time"}},
        {{"--sort", "Title"}, {"Title", "file-name, title, flight-time"}},
        {{"--sort=name"}, {"name"}},
        {{"--wing"}, {"--wing"}},
        // Near misses of real options are never taken for something else.
        {{"--wings", "."}, {"--wings"}},
        {{"--wing2"}, {"--wing2"}},
        {{"--times"}, {"--times"}},
        {{"--Wing", "Solo"}, {"--Wing"}},
        {{"--json=1"}, {"--json=1"}},
        {{"--video=yes"}, {"--video=yes"}},
        {{"--info=a.mis"}, {"--info=a.mis"}},
        {{"--help=x"}, {"--help=x"}},
        {{"-j"}, {"-j"}},
        {{tmp.Dir(), tmp.Dir()}, {}},
        {{tmp.Dir() + "missing"}, {"no such directory"}},
        {{"--json", tmp.Dir() + "missing/deeper"}, {"no such directory"}},
        {{file}, {"not a directory"}},
    };
    for (const auto& c : cases) {
        const TRun r = RunList(c.args);
        std::string joined;
        for (const auto& a : c.args)
            joined += "[" + a + "]";
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_TRUE(r.out.empty()) << joined << r.out;
        EXPECT_EQ(r.err.rfind("kmfm-list: ", 0), 0u) << joined << r.err;
        for (const auto& m : c.inMessage)
            EXPECT_NE(r.err.find(m), std::string::npos) << joined << " should mention " << m << ":\n" << r.err;
        // The problem and at most a short usage, never the whole help text.
        EXPECT_EQ(r.err.find("Exit status"), std::string::npos) << joined << r.err;
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 7) << joined << r.err;
    }
}

TEST(KmfmListListing, SortGivesTheMainWindowsOrders)
{
    TTempDir tmp;
    // Flight times of 3, 1 and 1 minutes (a leg takes one).
    tmp.Write("a.mis", SimpleMission("Zulu", 3));
    tmp.Write("b.mis", SimpleMission("alpha", 1));
    tmp.Write("c.mis", SimpleMission("Mike", 1));
    const auto files = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all{"--json"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back(tmp.Dir());
        const TRun r = RunList(all);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string order;
        for (const std::string& line : Lines(r.out))
            for (const char* name : {"a", "b", "c"})
                if (line.find(std::string{"\""} + name + ".mis\"") != std::string::npos)
                    order += name;
        return order;
    };
    EXPECT_EQ(files({}), "abc");
    EXPECT_EQ(files({"--sort", "file-name"}), "abc");
    EXPECT_EQ(files({"--sort", "title"}), "bca");
    EXPECT_EQ(files({"--sort=title"}), "bca");
    EXPECT_EQ(files({"--sort", "flight-time"}), "bca"); // the tie in file-name order
    // Descending keys; the tie of b and c still in file-name order.
    EXPECT_EQ(files({"--sort", "title", "--reverse"}), "acb");
    EXPECT_EQ(files({"--reverse", "--sort=flight-time"}), "abc");
    EXPECT_EQ(files({"--reverse"}), "cba");
    // The table is in the same order.
    const TRun table = RunList({"--sort", "title", tmp.Dir()});
    EXPECT_LT(table.out.find("alpha"), table.out.find("Mike"));
    EXPECT_LT(table.out.find("Mike"), table.out.find("Zulu"));
}

// Titles with numbers in them, in the window's natural order, under the
// locale the program is run in (fixed here: the test's own may be any).
TEST(KmfmListListing, TitlesSortByTheirNumbersValue)
{
    TTempDir tmp;
    tmp.Write("a.mis", SimpleMission("Rec 30", 1));
    tmp.Write("b.mis", SimpleMission("Rec 3", 1));
    tmp.Write("c.mis", SimpleMission("rec 29", 1));
    tmp.Write("d.mis", SimpleMission("Rec 100", 1));
    const char* kept = std::getenv("LC_ALL");
    const std::string keptValue = kept ? kept : "";
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    const auto files = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all{"--json"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back(tmp.Dir());
        const TRun r = RunList(all);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string order;
        for (const std::string& line : Lines(r.out))
            for (const char* name : {"a", "b", "c", "d"})
                if (line.find(std::string{"\""} + name + ".mis\"") != std::string::npos)
                    order += name;
        return order;
    };
    EXPECT_EQ(files({"--sort", "title"}), "bcad");
    EXPECT_EQ(files({"--sort", "title", "--reverse"}), "dacb");
    kept ? ::setenv("LC_ALL", keptValue.c_str(), 1) : ::unsetenv("LC_ALL");
}

// Names that look like options where they are not: "-" is a folder or a
// file of that name, and after "--" even "--help" is a file.
TEST(KmfmListListing, DashNamesAreFilesAndFolders)
{
    TTempDir tmp;
    tmp.Write("-", SimpleMission("Plain Dash", 1));
    tmp.Write("--help", SimpleMission("Called Help", 1));
    // A folder "-" cannot sit beside the file "-", so it has one of its own.
    tmp.Write("sub/-/in-sub-dash.mis", SimpleMission("Sub Dash", 1));

    const TRun folder = RunList({"-"}, tmp.Path() / "sub");
    EXPECT_EQ(folder.status, 0) << folder.err;
    EXPECT_NE(folder.out.find("Sub Dash"), std::string::npos) << folder.out;

    const TRun file = RunList({"--info", "-"}, tmp.Path());
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_NE(file.out.find("Title:     Plain Dash\n"), std::string::npos) << file.out;

    const TRun help = RunList({"--info", "--", "--help"}, tmp.Path());
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("File:      --help\nTitle:     Called Help\n", 0), 0u) << help.out;
}

} // namespace
