// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Writes the sample missions and recordings that a first run shows: the
// program's demonstration. Usage: kmfm-make-samples DIR
#include "tools/MissionWriter.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using kmfm::tools::TFlight;
using kmfm::tools::TMissionWriter;
using kmfm::tools::TWaypoint;

// Map coordinates: 32000 units to the kilometre.
constexpr int32_t UnitsPerKm = 32000;

enum : uint8_t { Unknown = 0, Russia = 1, Ukraine = 2, USA = 3, Turkey = 4 };
enum : uint8_t { Unclassified = 0, Training = 1, Pilot = 2, SquadronLeader = 3, General = 4 };
enum : uint8_t {
    Nothing = 0,
    Escort,
    CAP,
    Intercept,
    GAI,
    CAS,
    FighterSweep,
    GroundAttack,
    Antiradar,
    PinpointStrike,
    AntishipStrike,
    RunwayAttack,
    Observation
};

struct TPoint {
    int xKm, yKm;
    uint16_t speed;
};

struct TSample {
    const char* file;
    const char* title;
    uint8_t side, misClass, misType;
    int wingSize;
    int hours, minutes;
    bool cloudy;
    std::vector<TPoint> route;
    std::vector<const char*> briefing; // lines
    bool recording;
};

int32_t Clock(int hours, int minutes)
{
    return (hours * 3600 + minutes * 60) * 16;
}

std::string Lines(const std::vector<const char*>& lines)
{
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// A stand-in for the chunks the program does not read (ground objects,
// triggers, recorded frames): believable sizes, bytes that vary.
std::string OtherChunk(uint8_t kind, std::size_t size, uint32_t seed)
{
    std::string data(size, '\0');
    data[0] = static_cast<char>(kind);
    for (std::size_t i = 1; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        data[i] = static_cast<char>(seed >> 24);
    }
    return data;
}

TMissionWriter Build(const TSample& s, uint32_t seed)
{
    TMissionWriter w;
    w.StartTime(Clock(s.hours, s.minutes) + 16 * static_cast<int32_t>(seed % 60))
        .Side(s.side)
        .MisClass(s.misClass)
        .Title(s.title)
        .Briefing(Lines(s.briefing));
    w.RawChunk(OtherChunk(3, 120 + seed % 80, seed));
    // An opposing flight: a kind-1 chunk without the player's marker.
    TFlight enemy;
    enemy.WingSize = 2;
    enemy.MisType = CAP;
    enemy.Marker = 2;
    enemy.PreItems = 2;
    for (const TPoint& p : s.route)
        enemy.Waypoints.push_back({(p.xKm + 40) * UnitsPerKm, (p.yKm - 25) * UnitsPerKm, 450});
    w.Flight(enemy);

    TFlight player;
    player.WingSize = s.wingSize;
    player.MisType = s.misType;
    player.PreItems = static_cast<uint8_t>(s.wingSize);
    for (const TPoint& p : s.route)
        player.Waypoints.push_back({p.xKm * UnitsPerKm + 1375, p.yKm * UnitsPerKm - 842, p.speed});
    w.Flight(player);
    w.Weather(s.cloudy);
    w.RawChunk(OtherChunk(7, 64, seed + 1));
    if (s.recording)
        for (int frame = 0; frame < 6; ++frame)
            w.RawChunk(OtherChunk(20, 4000, seed + 100 + frame));
    return w;
}

const std::vector<TSample> Samples{
    {"DawnPatrol.mis",
     "Dawn Patrol over the Strait",
     Turkey,
     Pilot,
     CAP,
     2,
     5,
     10,
     false,
     {{120, 80, 0}, {150, 140, 520}, {210, 170, 540}, {250, 130, 540}, {150, 140, 520}, {120, 80, 0}},
     {"Situation: enemy transports have been crossing the strait at first light.",
      "Task: take off with your wingman and hold a combat air patrol over the",
      "northern shore until relieved. Engage any aircraft heading south.",
      "Weather: clear, light wind from the north-east."},
     false},
    {"Convoy.mis",
     "Convoy Escort",
     USA,
     Training,
     Escort,
     4,
     10,
     30,
     true,
     {{300, 300, 0}, {320, 360, 480}, {380, 420, 460}, {460, 440, 460}, {520, 400, 500}, {540, 330, 0}},
     {"A supply convoy leaves the coast road at 10:45 and heads inland.",
      "Your flight of four covers it from the air until it reaches the depot.",
      "Stay above the cloud base at 2,000 metres and keep radio discipline.",
      "This is a training sortie: the instructor flies as number two."},
     false},
    {"Intercept.mis",
     "Night Intercept",
     Russia,
     SquadronLeader,
     Intercept,
     2,
     23,
     40,
     false,
     {{600, 200, 0}, {640, 260, 780}, {700, 330, 820}, {720, 380, 700}, {600, 200, 0}},
     {"Ground radar reports a low-flying intruder over the eastern valley.",
      "Scramble, climb to 6,000 metres and follow the controller's vectors.",
      "Identify before you fire: friendly transports use the same corridor.", "Moonless night, no cloud."},
     false},
    {"KerchBridge.mis",
     "Bridge at Kerch",
     Ukraine,
     General,
     PinpointStrike,
     4,
     20,
     25,
     true,
     {{200, 500, 0}, {260, 540, 560}, {330, 590, 600}, {355, 610, 620}, {300, 560, 580}, {200, 500, 0}},
     {"The road bridge carries the enemy's reinforcements to the front.",
      "Drop the centre span. Two aircraft carry guided bombs, two suppress the",
      "air defences on the eastern bank. Attack from the south-west out of the",
      "setting sun and egress low over the water.", "Expect broken cloud at 1,500 metres."},
     false},
    {"RadarSite.mis",
     "Radar Site Suppression",
     USA,
     Pilot,
     Antiradar,
     2,
     14,
     5,
     false,
     {{100, 400, 0}, {160, 430, 600}, {230, 470, 640}, {250, 500, 640}, {100, 400, 0}},
     {"An early-warning radar on Hill 740 sees every package we send north.",
      "Fire your anti-radiation missiles from beyond the SAM ring, then turn",
      "for home. A second pair follows ten minutes behind you."},
     false},
    {"HarbourRaid.mis",
     "Harbour Raid",
     Turkey,
     SquadronLeader,
     AntishipStrike,
     3,
     6,
     15,
     true,
     {{50, 50, 0}, {90, 120, 540}, {150, 200, 560}, {175, 240, 560}, {120, 150, 540}, {50, 50, 0}},
     {"Two patrol boats and a landing ship are moored in the harbour.",
      "Lead a flight of three in a low approach from the sea, release at",
      "four kilometres and break east. Low cloud over the harbour."},
     false},
    {"Runway.mis",
     "Runway Denial",
     Russia,
     General,
     RunwayAttack,
     4,
     2,
     30,
     false,
     {{700, 600, 0}, {740, 650, 620}, {800, 700, 660}, {830, 720, 660}, {760, 660, 600}, {700, 600, 0}},
     {"Close the enemy's forward airfield before dawn.",
      "Each aircraft carries runway-cratering bombs: cross the runway at",
      "thirty degrees so the craters cut it in three places.",
      "Flak is heavy around the field; do not make a second pass."},
     false},
    {"Hill412.mis",
     "Close Air Support at Hill 412",
     Ukraine,
     Pilot,
     CAS,
     2,
     12,
     50,
     true,
     {{400, 100, 0}, {430, 140, 420}, {460, 170, 380}, {470, 180, 380}, {400, 100, 0}},
     {"Our infantry on Hill 412 is under attack by armour from the west.",
      "Contact the forward air controller on arrival and follow his marks.",
      "Cloud base 800 metres: you will be working low and in range of guns."},
     false},
    {"NorthSweep.mis",
     "Fighter Sweep North",
     USA,
     SquadronLeader,
     FighterSweep,
     4,
     20,
     5,
     false,
     {{500, 500, 0}, {520, 580, 700}, {560, 660, 740}, {620, 700, 740}, {600, 600, 720}, {500, 500, 0}},
     {"Clear the skies north of the river ahead of tomorrow's strikes.",
      "Four ship, free to engage anything airborne beyond the river.",
      "Fuel is the limit: turn for home at bingo, whatever the fight."},
     false},
    {"FirstSolo.mis",
     "First Solo Flight",
     Russia,
     Training,
     Nothing,
     1,
     9,
     0,
     false,
     {{300, 100, 0}, {310, 120, 300}, {330, 120, 320}, {330, 100, 320}, {300, 100, 0}},
     {"Your first flight without the instructor.",
      "Take off, fly the circuit shown on the map at 1,000 metres and land.",
      "Keep the airfield in sight at all times."},
     false},
    {"Recon.mis",
     "Reconnaissance Run",
     Turkey,
     Unclassified,
     Observation,
     1,
     16,
     20,
     false,
     {{80, 300, 0}, {140, 330, 640}, {200, 360, 660}, {260, 340, 660}, {80, 300, 0}},
     {"Photograph the rail yards at Dere and the road junction east of them.",
      "Fly the photo run straight and level at 3,000 metres; do not engage."},
     false},
    {"RoadPatrol.mis",
     "Armed Road Patrol",
     Russia,
     Pilot,
     GAI,
     2,
     20,
     50,
     true,
     {{650, 400, 0}, {680, 440, 500}, {700, 480, 480}, {690, 520, 480}, {650, 400, 0}},
     {"Enemy trucks move along the coast road at dusk.",
      "Patrol the road between the two bridges and attack any vehicles.", "Overcast; the light will go quickly."},
     false},
    {"DepotStrike.mis",
     "Supply Depot Strike",
     Ukraine,
     Training,
     GroundAttack,
     3,
     5,
     50,
     false,
     {{250, 250, 0}, {290, 300, 520}, {330, 340, 540}, {290, 300, 520}, {250, 250, 0}},
     {"Practice attack on the range target that stands in for a fuel depot.",
      "Three aircraft, one pass each, bombs from a thirty-degree dive."},
     false},

    {"Night0412.trk",
     "Night Intercept",
     Russia,
     SquadronLeader,
     Intercept,
     2,
     23,
     40,
     false,
     {{600, 200, 0}, {645, 255, 790}, {705, 335, 810}, {690, 300, 700}, {600, 200, 0}},
     {"Recorded flight: the intruder was caught over the eastern valley."},
     true},
    {"Convoy0415.trk",
     "Convoy Escort",
     USA,
     Training,
     Escort,
     4,
     10,
     30,
     true,
     {{300, 300, 0}, {325, 365, 470}, {385, 425, 460}, {455, 445, 470}, {540, 330, 0}},
     {"Recorded flight: the convoy reached the depot without losses."},
     true},
    {"Solo0420.trk",
     "First Solo Flight",
     Russia,
     Training,
     Nothing,
     1,
     9,
     0,
     false,
     {{300, 100, 0}, {312, 121, 310}, {331, 118, 320}, {329, 101, 300}, {300, 100, 0}},
     {"Recorded flight: a first solo circuit and landing."},
     true},
    {"Harbour0501.trk",
     "Harbour Raid",
     Turkey,
     SquadronLeader,
     AntishipStrike,
     3,
     6,
     15,
     true,
     {{50, 50, 0}, {92, 118, 550}, {152, 205, 560}, {178, 238, 570}, {50, 50, 0}},
     {"Recorded flight: the landing ship was hit; one aircraft damaged by flak."},
     true},
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kmfm-make-samples DIR\n");
        return 2;
    }
    const std::string dir = std::string{argv[1]} + "/";
    try {
        uint32_t seed = 1;
        for (const TSample& s : Samples)
            Build(s, seed++ * 7919u).Save(dir + s.file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kmfm-make-samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
