#pragma once
// The category dialogs' check boxes as data: per category, the captions in the
// order the dialog shows them, each with the value flag it sets, and the
// category's on/off switch. Shared by the command-line filter options and
// anything else that needs to name a flag by its caption.
#include "catalogue/Filter.h"

#include <array>
#include <span>
#include <string_view>

namespace kmfm {

struct TFilterFlag {
    std::string_view Caption;
    bool TFilterSettings::*Flag;
};

struct TFilterCategory {
    std::string_view Name; // the category as the Filter Setting dialog names it
    bool TFilterSettings::*Switch;
    std::span<const TFilterFlag> Flags;
};

inline constexpr std::array<TFilterFlag, 4> WingSizeFlags{{
    {"Solo", &TFilterSettings::cbWS1},
    {"2", &TFilterSettings::cbWS2},
    {"3", &TFilterSettings::cbWS3},
    {"4", &TFilterSettings::cbWS4},
}};

inline constexpr std::array<TFilterFlag, 13> MisTypeFlags{{
    {"Nothing", &TFilterSettings::cbMTNothing},
    {"Escort", &TFilterSettings::cbMTEscort},
    {"CAP", &TFilterSettings::cbMTCAP},
    {"Intercept", &TFilterSettings::cbMTIntercept},
    {"GAI", &TFilterSettings::cbMTGAI},
    {"CAS", &TFilterSettings::cbMTCAS},
    {"Fighter Sweep", &TFilterSettings::cbMTFighterSwp},
    {"Ground Attack", &TFilterSettings::cbMTGAttack},
    {"Antiradar", &TFilterSettings::cbMTAntiradar},
    {"Pinpoint Strike", &TFilterSettings::cbMTPpStrike},
    {"Antiship Strike", &TFilterSettings::cbMTAsStrike},
    {"Runway Attack", &TFilterSettings::cbMTRwAttack},
    {"Observation", &TFilterSettings::cbMTObserv},
}};

inline constexpr std::array<TFilterFlag, 5> SideFlags{{
    {"Russia", &TFilterSettings::cbSDRussia},
    {"Ukraine", &TFilterSettings::cbSDUkraine},
    {"Turkey", &TFilterSettings::cbSDTurkey},
    {"USA", &TFilterSettings::cbSDUSA},
    {"Unknown", &TFilterSettings::cbSDUnknown},
}};

inline constexpr std::array<TFilterFlag, 4> TimeOfDayFlags{{
    {"Day", &TFilterSettings::cbTDDay},
    {"Night", &TFilterSettings::cbTDNight},
    {"Dawn", &TFilterSettings::cbTDDawn},
    {"Dusk", &TFilterSettings::cbTDDusk},
}};

inline constexpr std::array<TFilterFlag, 5> MisClassFlags{{
    {"Not Classified", &TFilterSettings::cbMCNonClass},
    {"Training", &TFilterSettings::cbMCTraining},
    {"Pilot", &TFilterSettings::cbMCPilot},
    {"Squadron Leader", &TFilterSettings::cbMCSqLeader},
    {"General", &TFilterSettings::cbMCGeneral},
}};

// In the Filter Setting dialog's order.
inline constexpr std::array<TFilterCategory, 5> FilterCategories{{
    {"Wing Size", &TFilterSettings::FilterWS, WingSizeFlags},
    {"Mission Type", &TFilterSettings::FilterMT, MisTypeFlags},
    {"Side", &TFilterSettings::FilterSD, SideFlags},
    {"Time of Day", &TFilterSettings::FilterTD, TimeOfDayFlags},
    {"Mission Class", &TFilterSettings::FilterMC, MisClassFlags},
}};

} // namespace kmfm
