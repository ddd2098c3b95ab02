// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The filter predicate and the table of check-box captions that names its flags.
#include "catalogue/Filter.h"
#include "catalogue/Catalogue.h"
#include "catalogue/FilterCaptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using kmfm::PassFilter;
using kmfm::TFilterSettings;
using kmfm::TMisInfo;

namespace {

TMisInfo Entry(int wingSize, std::string misType, int side, int timeOfDay, std::string misClass)
{
    TMisInfo e;
    e.FileName = "x.mis";
    e.WingSize = wingSize;
    e.MisType = std::move(misType);
    e.Side = static_cast<uint8_t>(side);
    e.TimeOfDay = timeOfDay;
    e.MisClass = std::move(misClass);
    return e;
}

const TMisInfo Typical = Entry(2, "CAP", 1, 0, "Pilot Mission");

struct TFilterCase {
    const char* what;
    std::function<void(TFilterSettings&)> set;
    TMisInfo entry;
    bool passes;
};

TEST(PassFilter, CasesTable)
{
    const auto allFlags = [](TFilterSettings& s) {
        for (const auto& category : kmfm::FilterCategories)
            for (const auto& flag : category.Flags)
                s.*flag.Flag = true;
    };
    const TFilterCase cases[] = {
        {"all off", [](TFilterSettings&) {}, Typical, true},
        {"all off, odd values", [](TFilterSettings&) {}, Entry(9, "Error", 7, 1, "Unknown"), true},
        {"all off, flags set that reject", [](TFilterSettings& s) { s.cbWS4 = s.cbSDUSA = s.cbMCGeneral = true; },
         Typical, true},

        {"wing on, no flag", [](TFilterSettings& s) { s.FilterWS = true; }, Typical, false},
        {"wing 2", [](TFilterSettings& s) { s.FilterWS = s.cbWS2 = true; }, Typical, true},
        {"wing solo vs 2", [](TFilterSettings& s) { s.FilterWS = s.cbWS1 = true; }, Typical, false},
        {"wing solo", [](TFilterSettings& s) { s.FilterWS = s.cbWS1 = true; }, Entry(1, "CAP", 1, 0, "Pilot Mission"),
         true},
        {"wing 3 or 4 vs 4", [](TFilterSettings& s) { s.FilterWS = s.cbWS3 = s.cbWS4 = true; },
         Entry(4, "CAP", 1, 0, "Pilot Mission"), true},
        {"wing 5 never",
         [allFlags](TFilterSettings& s) {
             allFlags(s);
             s.FilterWS = true;
         },
         Entry(5, "CAP", 1, 0, "Pilot Mission"), false},

        {"type on, no flag", [](TFilterSettings& s) { s.FilterMT = true; }, Typical, false},
        {"type CAP", [](TFilterSettings& s) { s.FilterMT = s.cbMTCAP = true; }, Typical, true},
        {"type Escort vs CAP", [](TFilterSettings& s) { s.FilterMT = s.cbMTEscort = true; }, Typical, false},
        {"type Fighter Sweep", [](TFilterSettings& s) { s.FilterMT = s.cbMTFighterSwp = true; },
         Entry(2, "Fighter Sweep", 1, 0, "Pilot Mission"), true},
        {"type compared with case", [](TFilterSettings& s) { s.FilterMT = s.cbMTCAP = true; },
         Entry(2, "Cap", 1, 0, "Pilot Mission"), false},
        {"type Error never",
         [allFlags](TFilterSettings& s) {
             allFlags(s);
             s.FilterMT = true;
         },
         Entry(2, "Error", 1, 0, "Pilot Mission"), false},

        {"side Turkey is 4", [](TFilterSettings& s) { s.FilterSD = s.cbSDTurkey = true; },
         Entry(2, "CAP", 4, 0, "Pilot Mission"), true},
        {"side Turkey is not 3", [](TFilterSettings& s) { s.FilterSD = s.cbSDTurkey = true; },
         Entry(2, "CAP", 3, 0, "Pilot Mission"), false},
        {"side USA is 3", [](TFilterSettings& s) { s.FilterSD = s.cbSDUSA = true; },
         Entry(2, "CAP", 3, 0, "Pilot Mission"), true},
        {"side USA is not 4", [](TFilterSettings& s) { s.FilterSD = s.cbSDUSA = true; },
         Entry(2, "CAP", 4, 0, "Pilot Mission"), false},
        {"side Unknown is 0", [](TFilterSettings& s) { s.FilterSD = s.cbSDUnknown = true; },
         Entry(2, "CAP", 0, 0, "Pilot Mission"), true},
        {"side 5 never",
         [allFlags](TFilterSettings& s) {
             allFlags(s);
             s.FilterSD = true;
         },
         Entry(2, "CAP", 5, 0, "Pilot Mission"), false},

        {"time Night vs Day", [](TFilterSettings& s) { s.FilterTD = s.cbTDNight = true; }, Typical, false},
        {"time Day or Dusk vs Dusk", [](TFilterSettings& s) { s.FilterTD = s.cbTDDay = s.cbTDDusk = true; },
         Entry(2, "CAP", 1, 3, "Pilot Mission"), true},
        {"time Dawn is 2", [](TFilterSettings& s) { s.FilterTD = s.cbTDDawn = true; },
         Entry(2, "CAP", 1, 2, "Pilot Mission"), true},

        {"class Pilot", [](TFilterSettings& s) { s.FilterMC = s.cbMCPilot = true; }, Typical, true},
        {"class Not Classified is Unclassified", [](TFilterSettings& s) { s.FilterMC = s.cbMCNonClass = true; },
         Entry(2, "CAP", 1, 0, "Unclassified"), true},
        {"class caption text is not the class", [](TFilterSettings& s) { s.FilterMC = s.cbMCTraining = true; },
         Entry(2, "CAP", 1, 0, "Training"), false},
        {"class Unknown never",
         [allFlags](TFilterSettings& s) {
             allFlags(s);
             s.FilterMC = true;
         },
         Entry(2, "CAP", 1, 0, "Unknown"), false},

        {"two categories, both match",
         [](TFilterSettings& s) { s.FilterWS = s.cbWS2 = s.FilterSD = s.cbSDRussia = true; }, Typical, true},
        {"two categories, one fails",
         [](TFilterSettings& s) { s.FilterWS = s.cbWS2 = s.FilterSD = s.cbSDUkraine = true; }, Typical, false},
        {"every category on with every flag",
         [allFlags](TFilterSettings& s) {
             allFlags(s);
             s.FilterWS = s.FilterMT = s.FilterSD = s.FilterTD = s.FilterMC = true;
         },
         Typical, true},
    };
    for (const auto& c : cases) {
        TFilterSettings s;
        c.set(s);
        EXPECT_EQ(PassFilter(c.entry, s), c.passes) << c.what;
    }
}

TEST(PassFilter, OneArgumentFormAsksTheProgramWideSettings)
{
    const TFilterSettings saved = kmfm::Filter;
    EXPECT_TRUE(PassFilter(Entry(9, "Error", 7, 1, "Unknown")));
    kmfm::Filter.FilterSD = true;
    EXPECT_FALSE(PassFilter(Typical));
    kmfm::Filter.cbSDRussia = true;
    EXPECT_TRUE(PassFilter(Typical));
    kmfm::Filter = saved;
}

// Each caption, on its own, must let through exactly the value its check box
// stands for. The expected values are written out here, apart from the code.
TEST(FilterCaptions, EachCaptionSelectsItsValue)
{
    struct TExpect {
        const char* caption;
        int value;        // for numeric categories
        const char* text; // for text categories
    };
    const std::map<std::string, std::vector<TExpect>> expected{
        {"Wing Size", {{"Solo", 1, nullptr}, {"2", 2, nullptr}, {"3", 3, nullptr}, {"4", 4, nullptr}}},
        {"Mission Type",
         {{"Nothing", 0, "Nothing"},
          {"Escort", 0, "Escort"},
          {"CAP", 0, "CAP"},
          {"Intercept", 0, "Intercept"},
          {"GAI", 0, "GAI"},
          {"CAS", 0, "CAS"},
          {"Fighter Sweep", 0, "Fighter Sweep"},
          {"Ground Attack", 0, "Ground Attack"},
          {"Antiradar", 0, "Antiradar"},
          {"Pinpoint Strike", 0, "Pinpoint Strike"},
          {"Antiship Strike", 0, "Antiship Strike"},
          {"Runway Attack", 0, "Runway Attack"},
          {"Observation", 0, "Observation"}}},
        {"Side",
         {{"Russia", 1, nullptr},
          {"Ukraine", 2, nullptr},
          {"Turkey", 4, nullptr},
          {"USA", 3, nullptr},
          {"Unknown", 0, nullptr}}},
        {"Time of Day", {{"Day", 0, nullptr}, {"Night", 1, nullptr}, {"Dawn", 2, nullptr}, {"Dusk", 3, nullptr}}},
        {"Mission Class",
         {{"Not Classified", 0, "Unclassified"},
          {"Training", 0, "Training Mission"},
          {"Pilot", 0, "Pilot Mission"},
          {"Squadron Leader", 0, "Squadron Leader Mission"},
          {"General", 0, "General Mission"}}},
    };
    const std::vector<std::string> types{"Nothing",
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
                                         "Observation",
                                         "Error"};
    const std::vector<std::string> classes{"Unclassified",    "Training Mission",
                                           "Pilot Mission",   "Squadron Leader Mission",
                                           "General Mission", "Unknown"};

    ASSERT_EQ(kmfm::FilterCategories.size(), expected.size());
    for (std::size_t c = 0; c < kmfm::FilterCategories.size(); ++c) {
        const auto& category = kmfm::FilterCategories[c];
        const auto& want = expected.at(std::string(category.Name));
        ASSERT_EQ(category.Flags.size(), want.size()) << category.Name;
        for (std::size_t f = 0; f < want.size(); ++f) {
            EXPECT_EQ(category.Flags[f].Caption, want[f].caption) << category.Name << " position " << f;
            TFilterSettings s;
            s.*category.Switch = true;
            s.*category.Flags[f].Flag = true;
            // Run every value of this category past the one flag; other
            // categories stay at an ordinary value.
            for (int v = 0; v <= 6; ++v) {
                for (std::size_t t = 0; t < types.size(); ++t) {
                    for (std::size_t k = 0; k < classes.size(); ++k) {
                        const TMisInfo e = Entry(c == 0 ? v : 2, c == 1 ? types[t] : "CAP", c == 2 ? v : 1,
                                                 c == 3 ? (v & 3) : 0, c == 4 ? classes[k] : "Pilot Mission");
                        bool should = false;
                        switch (c) {
                        case 0: should = e.WingSize == want[f].value; break;
                        case 1: should = e.MisType == want[f].text; break;
                        case 2: should = e.Side == want[f].value; break;
                        case 3: should = e.TimeOfDay == want[f].value; break;
                        case 4: should = e.MisClass == want[f].text; break;
                        }
                        EXPECT_EQ(PassFilter(e, s), should)
                            << category.Name << " \"" << want[f].caption << "\" on " << e.WingSize << '/' << e.MisType
                            << '/' << int(e.Side) << '/' << e.TimeOfDay << '/' << e.MisClass;
                    }
                }
            }
        }
    }
}

TEST(FilterCaptions, SwitchesAreTheCategorySwitches)
{
    bool TFilterSettings::*const want[] = {&TFilterSettings::FilterWS, &TFilterSettings::FilterMT,
                                           &TFilterSettings::FilterSD, &TFilterSettings::FilterTD,
                                           &TFilterSettings::FilterMC};
    for (std::size_t c = 0; c < kmfm::FilterCategories.size(); ++c)
        EXPECT_TRUE(kmfm::FilterCategories[c].Switch == want[c]) << kmfm::FilterCategories[c].Name;
}

} // namespace
