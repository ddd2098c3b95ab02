// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/Reference.h"

#include "tools/MissionWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kmfm::test {

namespace {

const char* const ClassTexts[] = {"Unclassified", "Training Mission", "Pilot Mission", "Squadron Leader Mission",
                                  "General Mission"};
const char* const TypeTexts[] = {"Nothing",
                                 "Escort",
                                 "CAP",
                                 "Intercept",
                                 "GAI",
                                 "CAS",
                                 "Fighter Sweep",
                                 "Ground Attack",
                                 "Antiradar",
                                 "Pinpoint Strike",
                                 "Antiship Strike",
                                 "Runway Attack",
                                 "Observation"};

struct TTruncated {};

class TCursor {
public:
    explicit TCursor(const std::string& bytes) : b_(bytes) {}
    std::string Take(std::size_t n)
    {
        if (b_.size() - at_ < n)
            throw TTruncated{};
        std::string out = b_.substr(at_, n);
        at_ += n;
        return out;
    }
    unsigned U16()
    {
        const std::string s = Take(2);
        return static_cast<unsigned char>(s[0]) | (static_cast<unsigned char>(s[1]) << 8);
    }

private:
    const std::string& b_;
    std::size_t at_{0};
};

uint32_t U32At(const std::string& s, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

int TimeOfDay(int32_t t)
{
    if (t >= 273600 && t < 388800)
        return 2;
    if (t >= 388800 && t < 1152000)
        return 0;
    if (t >= 1152000 && t <= 1224000)
        return 3;
    return 1;
}

std::string UpToZero(const std::string& s)
{
    return s.substr(0, s.find('\0'));
}

// Parses one file; false (with the entry untouched) when it has no flight.
bool ParseMission(const std::string& bytes, TRefEntry& e)
{
    TCursor c{bytes};
    const std::string header = c.Take(45);
    const std::string title = UpToZero(c.Take(c.U16()));
    c.Take(c.U16());
    int wing = 0;
    int type = 0;
    int cloudy = 0;
    long double total = 0;
    for (unsigned n = c.U16(); n != 0; n = c.U16()) {
        const std::string d = c.Take(n);
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(d[i]); };
        if (d.size() >= 11 && byte(0) == 1 && byte(10) == 4) {
            wing = (byte(6) + 1) & 0xff;
            type = byte(7);
            const std::size_t count = byte(8);
            const std::size_t route = 22 + 4 * std::size_t{byte(9)};
            const long double k = 1.0L / 32000;
            for (std::size_t i = 0; i + 1 < count; ++i) {
                const std::size_t a = route + 18 * i;
                const std::size_t b = a + 18;
                if (b + 18 > d.size())
                    break;
                const long double dx = static_cast<int32_t>(U32At(d, b)) * k - static_cast<int32_t>(U32At(d, a)) * k;
                const long double dy =
                    static_cast<int32_t>(U32At(d, b + 8)) * k - static_cast<int32_t>(U32At(d, a + 8)) * k;
                const long double s1 = byte(a + 12) | (byte(a + 13) << 8);
                const long double s2 = byte(b + 12) | (byte(b + 13) << 8);
                long double v;
                if (s1 == 0 && s2 == 0)
                    continue;
                if (s1 == 0)
                    v = s2 * 0.7L * 10 / 333;
                else if (s2 == 0)
                    v = s1 * 0.6L * 10 / 333;
                else
                    v = (s1 + s2) * 0.5L * 10 / 333;
                total += std::sqrt(dx * dx + dy * dy) / v;
            }
        }
        if (d.size() >= 51 && byte(0) == 10 && byte(50) != 0)
            cloudy = 1;
    }
    if (wing == 0)
        return false;
    e.StartTime = static_cast<int32_t>(U32At(header, 8));
    e.TimeOfDay = TimeOfDay(e.StartTime);
    e.Cloudy = cloudy;
    e.Side = static_cast<unsigned char>(header[16]);
    const int cls = static_cast<unsigned char>(header[17]);
    e.MisClass = cls < 5 ? ClassTexts[cls] : "Unknown";
    const auto visible =
        std::find_if(title.begin(), title.end(), [](char ch) { return static_cast<unsigned char>(ch) > 32; });
    e.MisName = std::string(visible, title.end());
    e.MisType = type < 13 ? TypeTexts[type] : "Error";
    e.FTime = static_cast<int>(std::nearbyint(total));
    e.FTimeNearHalf = std::fabs(total - std::floor(total) - 0.5L) < 1e-6L;
    e.WingSize = wing;
    return true;
}

std::string Upper(std::string s)
{
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 32);
    return s;
}

} // namespace

TRefCatalogue ReferenceCatalogue(const fs::path& dir, bool video)
{
    TRefCatalogue out;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& de : fs::directory_iterator(dir, ec)) {
        const std::string name = de.path().filename().string();
        // ".mis" alone has no extension for std::filesystem, but it is a
        // name that ends in .mis.
        const std::string ext = name.size() >= 4 ? Upper(name.substr(name.size() - 4)) : std::string();
        if (ext != (video ? ".TRK" : ".MIS"))
            continue;
        std::error_code sec;
        if (fs::is_regular_file(de.path(), sec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::make_tuple(Upper(a), a) < std::make_tuple(Upper(b), b);
    });
    for (const std::string& name : names) {
        const fs::path p = dir / name;
        if (access(p.c_str(), R_OK) != 0) {
            out.Failures.push_back({name, "File access denied"});
            continue;
        }
        std::ifstream in{p, std::ios::binary};
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        TRefEntry e;
        e.FileName = name;
        try {
            if (ParseMission(bytes, e))
                out.Entries.push_back(e);
        } catch (const TTruncated&) {
            out.Failures.push_back({name, "Read beyond end of file"});
        }
    }
    return out;
}

bool ReferencePass(const TRefEntry& e, const TFilterSettings& s)
{
    const bool ws = !s.FilterWS || (s.cbWS1 && e.WingSize == 1) || (s.cbWS2 && e.WingSize == 2) ||
                    (s.cbWS3 && e.WingSize == 3) || (s.cbWS4 && e.WingSize == 4);
    const std::pair<bool, const char*> types[] = {{s.cbMTNothing, "Nothing"},
                                                  {s.cbMTEscort, "Escort"},
                                                  {s.cbMTCAP, "CAP"},
                                                  {s.cbMTIntercept, "Intercept"},
                                                  {s.cbMTGAI, "GAI"},
                                                  {s.cbMTCAS, "CAS"},
                                                  {s.cbMTFighterSwp, "Fighter Sweep"},
                                                  {s.cbMTGAttack, "Ground Attack"},
                                                  {s.cbMTAntiradar, "Antiradar"},
                                                  {s.cbMTPpStrike, "Pinpoint Strike"},
                                                  {s.cbMTAsStrike, "Antiship Strike"},
                                                  {s.cbMTRwAttack, "Runway Attack"},
                                                  {s.cbMTObserv, "Observation"}};
    bool mt = !s.FilterMT;
    for (const auto& [on, text] : types)
        mt = mt || (on && e.MisType == text);
    const bool sd = !s.FilterSD || (s.cbSDRussia && e.Side == 1) || (s.cbSDUkraine && e.Side == 2) ||
                    (s.cbSDUSA && e.Side == 3) || (s.cbSDTurkey && e.Side == 4) || (s.cbSDUnknown && e.Side == 0);
    const bool td = !s.FilterTD || (s.cbTDDay && e.TimeOfDay == 0) || (s.cbTDNight && e.TimeOfDay == 1) ||
                    (s.cbTDDawn && e.TimeOfDay == 2) || (s.cbTDDusk && e.TimeOfDay == 3);
    const std::pair<bool, const char*> classes[] = {{s.cbMCNonClass, "Unclassified"},
                                                    {s.cbMCTraining, "Training Mission"},
                                                    {s.cbMCPilot, "Pilot Mission"},
                                                    {s.cbMCSqLeader, "Squadron Leader Mission"},
                                                    {s.cbMCGeneral, "General Mission"}};
    bool mc = !s.FilterMC;
    for (const auto& [on, text] : classes)
        mc = mc || (on && e.MisClass == text);
    return ws && mt && sd && td && mc;
}

TMisInfo ToMisInfo(const TRefEntry& e)
{
    TMisInfo m;
    m.FileName = e.FileName;
    m.StartTime = e.StartTime;
    m.TimeOfDay = e.TimeOfDay;
    m.Cloudy = static_cast<uint8_t>(e.Cloudy);
    m.Side = static_cast<uint8_t>(e.Side);
    m.MisClass = e.MisClass;
    m.MisName = e.MisName;
    m.MisType = e.MisType;
    m.FTime = e.FTime;
    m.WingSize = e.WingSize;
    return m;
}

std::string Latin1ToUtf8(const std::string& bytes)
{
    std::string out;
    for (const char ch : bytes) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x80) {
            out += ch;
        } else {
            if (u < 0xA0)
                throw std::logic_error("byte outside the generator's range");
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string SimpleMission(const std::string& title, int legs, uint8_t side, uint8_t misClass, uint8_t misType,
                          int32_t startTime, bool cloudy, int wingSize)
{
    tools::TFlight f;
    f.WingSize = wingSize;
    f.MisType = misType;
    // A leg of 320000 units at speed 333 at both ends takes one minute.
    for (int i = 0; i <= legs; ++i)
        f.Waypoints.push_back({320000 * i, 0, 333});
    tools::TMissionWriter w;
    w.StartTime(startTime).Side(side).MisClass(misClass).Title(title).Briefing("Briefing.\r\n").Flight(f);
    w.Weather(cloudy);
    return w.Bytes();
}

namespace {

class TGenerator {
public:
    TGenerator(const fs::path& dir, uint32_t seed, const TGenerateOptions& options)
        : dir_(dir), rng_(seed), options_(options)
    {
    }

    int Run()
    {
        fs::create_directories(dir_);
        for (int i = 0; i < options_.Files; ++i)
            MakeOne();
        return made_;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    std::string Extension(bool video)
    {
        static const char* const mis[] = {".mis", ".mis", ".mis", ".MIS", ".Mis", ".mIs"};
        static const char* const trk[] = {".trk", ".trk", ".TRK", ".Trk"};
        return video ? trk[Pick(0, 3)] : mis[Pick(0, 5)];
    }

    // Unique base names mixing case, digits, blanks and punctuation, so that
    // the order rule (upper-cased, then bytes) has ties and near-ties to decide.
    std::string FreshName(const std::string& ext)
    {
        static const std::string alphabet = "aAbBcCxXyYzZ019_- .";
        while (true) {
            std::string base;
            const int len = Pick(1, 6);
            for (int i = 0; i < len; ++i)
                base += alphabet[static_cast<std::size_t>(Pick(0, static_cast<int>(alphabet.size()) - 1))];
            if (Chance(5))
                base += "\xc3\xa9"; // a non-ASCII name, UTF-8 as this system stores it
            const std::string name = base + ext;
            // Without an extension the alphabet can spell the folder's own entries.
            if (name == "." || name == "..")
                continue;
            if (used_.insert(name).second)
                return name;
        }
    }

    std::string Title()
    {
        static const char* const words[] = {"Dawn",   "Patrol", "Strike", "Over", "the",     "River",       "Bridge",
                                            "Convoy", "Escort", "Night",  "Raid", "Caf\xe9", "Stra\xdf\x65"};
        std::string t;
        if (Chance(30)) {
            static const std::string lead = std::string(" \t\x01\x1f\r\n ", 7);
            for (int i = Pick(1, 3); i > 0; --i)
                t += lead[static_cast<std::size_t>(Pick(0, static_cast<int>(lead.size()) - 1))];
        }
        for (int i = Pick(0, 4); i > 0; --i) {
            t += words[Pick(0, static_cast<int>(std::size(words)) - 1)];
            if (i > 1)
                t += ' ';
        }
        if (Chance(15))
            t += "  ";
        if (Chance(10))
            t += std::string("\0hidden", 7);
        return t;
    }

    std::vector<tools::TWaypoint> Route()
    {
        std::vector<tools::TWaypoint> r;
        const int n = Pick(0, 7);
        for (int i = 0; i < n; ++i) {
            tools::TWaypoint w{Pick(-3000000, 3000000), Pick(-3000000, 3000000),
                               static_cast<uint16_t>(Pick(50, 65535 / 20))};
            r.push_back(w);
        }
        // Stops at one end of a leg (never both) use the one speed there is.
        for (std::size_t i = 0; i < r.size(); ++i)
            if (Chance(10) && (i == 0 || r[i - 1].S != 0) && (i + 1 == r.size() || r[i + 1].S != 0))
                r[i].S = 0;
        return r;
    }

    tools::TMissionWriter Mission()
    {
        tools::TMissionWriter w;
        static const int32_t edges[] = {-16, 0, 273599, 273600, 388799, 388800, 1151999, 1152000, 1224000, 1224001};
        w.StartTime(Chance(20) ? edges[Pick(0, 9)] : Pick(-20000, 1500000));
        w.Side(static_cast<uint8_t>(Chance(90) ? Pick(0, 4) : Pick(5, 255)));
        w.MisClass(static_cast<uint8_t>(Chance(90) ? Pick(0, 4) : Pick(5, 255)));
        for (int i = 18; i < 45; ++i)
            if (Chance(20))
                w.HeaderByte(static_cast<std::size_t>(i), static_cast<uint8_t>(Pick(0, 255)));
        w.Title(Title());
        w.Briefing(std::string(static_cast<std::size_t>(Pick(0, 300)), 'b') + "\r\n");
        if (Chance(30))
            w.RawChunk(std::string(1, static_cast<char>(Pick(2, 9))) +
                       std::string(static_cast<std::size_t>(Pick(0, 40)), 'r'));
        const int flights = Chance(10) ? 2 : 1;
        for (int i = 0; i < flights; ++i) {
            tools::TFlight f;
            f.WingSize = Chance(85) ? Pick(1, 4) : Pick(5, 12);
            f.MisType = static_cast<uint8_t>(Chance(90) ? Pick(0, 12) : Pick(13, 255));
            f.PreItems = static_cast<uint8_t>(Pick(0, 3));
            f.Fill = static_cast<uint8_t>(Chance(50) ? 0 : Pick(0, 255));
            f.Waypoints = Route();
            w.Flight(f);
            if (Chance(30))
                w.Weather(Chance(50));
        }
        return w;
    }

    void Save(const std::string& name, const std::string& bytes)
    {
        std::ofstream out{dir_ / name, std::ios::binary};
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + name);
        ++made_;
    }

    void MakeOne()
    {
        const bool video = Chance(25);
        const std::string ext = Extension(video);
        const int kind = Pick(1, 100);
        if (kind <= 60) {
            const std::string name = FreshName(ext);
            Save(name, Mission().Bytes());
            good_.push_back(name);
        } else if (kind <= 65) {
            // No mission flight at all: skipped without a word.
            tools::TMissionWriter w;
            w.Title("No flight").Weather(true);
            Save(FreshName(ext), w.Bytes());
        } else if (kind <= 68) {
            tools::TFlight f;
            f.WingByte = 255;
            f.Waypoints = Route();
            Save(FreshName(ext), tools::TMissionWriter().Title("Wing byte 255").Flight(f).Bytes());
        } else if (kind <= 70) {
            tools::TFlight f;
            f.Marker = 3;
            Save(FreshName(ext), tools::TMissionWriter().Title("Not a flight").Flight(f).Bytes());
        } else if (kind <= 77) {
            if (!options_.Unreadable)
                return MakeOne();
            const std::string bytes = Mission().Bytes();
            Save(FreshName(ext),
                 bytes.substr(0, static_cast<std::size_t>(Pick(0, static_cast<int>(bytes.size()) - 1))));
        } else if (kind <= 80) {
            fs::create_directory(dir_ / FreshName(ext));
            ++made_;
        } else if (kind <= 85) {
            if (good_.empty())
                return MakeOne();
            const std::string target = good_[static_cast<std::size_t>(Pick(0, static_cast<int>(good_.size()) - 1))];
            fs::create_symlink(target, dir_ / FreshName(Chance(50) ? ext : Extension(!video)));
            ++made_;
        } else if (kind <= 87) {
            fs::create_symlink("nowhere" + ext, dir_ / FreshName(ext));
            ++made_;
        } else if (kind <= 88 && options_.Unreadable && geteuid() != 0) {
            const std::string name = FreshName(ext);
            Save(name, Mission().Bytes());
            fs::permissions(dir_ / name, fs::perms::none);
        } else {
            static const char* const others[] = {".txt", ".mis.bak", ".miss", ".tr", "", ".ini"};
            Save(FreshName(others[Pick(0, 5)]), Mission().Bytes());
        }
    }

    fs::path dir_;
    std::mt19937 rng_;
    TGenerateOptions options_;
    std::set<std::string> used_;
    std::vector<std::string> good_;
    int made_{0};
};

} // namespace

int GenerateDirectory(const fs::path& dir, uint32_t seed, const TGenerateOptions& options)
{
    return TGenerator(dir, seed, options).Run();
}

} // namespace kmfm::test
