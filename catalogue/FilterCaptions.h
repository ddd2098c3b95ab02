// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The filter vocabulary, written once: per category, the check boxes in the
// order its dialog shows them, each with its caption, the value flag it sets
// and the value of a catalogue entry it lets through; the category's on/off
// switch, and the names the program and kmfm-list know it by. The filter
// predicate, the Filter Setting dialog's rows, the category dialogs,
// kmfm-list's options and usage text, its bash completion and its manual page
// all come from this table.
#include "catalogue/FilterSettings.h"
#include "catalogue/MisInfo.h"

#include <array>
#include <span>
#include <string_view>

namespace kmfm {

// The field of a catalogue entry that a category's flags are matched against.
enum class TFilterField { WingSize, MisType, Side, TimeOfDay, MisClass };

struct TFilterFlag {
    std::string_view Caption; // the check box's caption
    bool TFilterSettings::*Flag;
    int Code{};            // the value let through, for a field that is a number
    std::string_view Text; // the value let through, for a field that is text
};

struct TFilterCategory {
    std::string_view Name;   // the category as the Filter Setting dialog names it
    std::string_view Key;    // the dialog's controls: cb<Key>, btnF<Key>
    std::string_view Option; // kmfm-list's option: --<Option>
    std::string_view Values; // what the flags are, in kmfm-list's usage text
    TFilterField Field;
    bool TFilterSettings::*Switch;
    std::span<const TFilterFlag> Flags;
};

inline constexpr std::array<TFilterFlag, 4> WingSizeFlags{{
    {"Solo", &TFilterSettings::cbWS1, 1, {}},
    {"2", &TFilterSettings::cbWS2, 2, {}},
    {"3", &TFilterSettings::cbWS3, 3, {}},
    {"4", &TFilterSettings::cbWS4, 4, {}},
}};

inline constexpr std::array<TFilterFlag, 13> MisTypeFlags{{
    {"Nothing", &TFilterSettings::cbMTNothing, {}, "Nothing"},
    {"Escort", &TFilterSettings::cbMTEscort, {}, "Escort"},
    {"CAP", &TFilterSettings::cbMTCAP, {}, "CAP"},
    {"Intercept", &TFilterSettings::cbMTIntercept, {}, "Intercept"},
    {"GAI", &TFilterSettings::cbMTGAI, {}, "GAI"},
    {"CAS", &TFilterSettings::cbMTCAS, {}, "CAS"},
    {"Fighter Sweep", &TFilterSettings::cbMTFighterSwp, {}, "Fighter Sweep"},
    {"Ground Attack", &TFilterSettings::cbMTGAttack, {}, "Ground Attack"},
    {"Antiradar", &TFilterSettings::cbMTAntiradar, {}, "Antiradar"},
    {"Pinpoint Strike", &TFilterSettings::cbMTPpStrike, {}, "Pinpoint Strike"},
    {"Antiship Strike", &TFilterSettings::cbMTAsStrike, {}, "Antiship Strike"},
    {"Runway Attack", &TFilterSettings::cbMTRwAttack, {}, "Runway Attack"},
    {"Observation", &TFilterSettings::cbMTObserv, {}, "Observation"},
}};

// The dialog lists Turkey above USA, but their codes run the other way.
inline constexpr std::array<TFilterFlag, 5> SideFlags{{
    {"Russia", &TFilterSettings::cbSDRussia, 1, {}},
    {"Ukraine", &TFilterSettings::cbSDUkraine, 2, {}},
    {"Turkey", &TFilterSettings::cbSDTurkey, 4, {}},
    {"USA", &TFilterSettings::cbSDUSA, 3, {}},
    {"Unknown", &TFilterSettings::cbSDUnknown, 0, {}},
}};

inline constexpr std::array<TFilterFlag, 4> TimeOfDayFlags{{
    {"Day", &TFilterSettings::cbTDDay, 0, {}},
    {"Night", &TFilterSettings::cbTDNight, 1, {}},
    {"Dawn", &TFilterSettings::cbTDDawn, 2, {}},
    {"Dusk", &TFilterSettings::cbTDDusk, 3, {}},
}};

// Matched on the class texts, not on the shorter check-box captions.
inline constexpr std::array<TFilterFlag, 5> MisClassFlags{{
    {"Not Classified", &TFilterSettings::cbMCNonClass, {}, "Unclassified"},
    {"Training", &TFilterSettings::cbMCTraining, {}, "Training Mission"},
    {"Pilot", &TFilterSettings::cbMCPilot, {}, "Pilot Mission"},
    {"Squadron Leader", &TFilterSettings::cbMCSqLeader, {}, "Squadron Leader Mission"},
    {"General", &TFilterSettings::cbMCGeneral, {}, "General Mission"},
}};

// In the Filter Setting dialog's order.
inline constexpr std::array<TFilterCategory, 5> FilterCategories{{
    {"Wing Size", "WS", "wing", "wing sizes", TFilterField::WingSize, &TFilterSettings::FilterWS, WingSizeFlags},
    {"Mission Type", "MT", "type", "mission types", TFilterField::MisType, &TFilterSettings::FilterMT, MisTypeFlags},
    {"Side", "SD", "side", "sides", TFilterField::Side, &TFilterSettings::FilterSD, SideFlags},
    {"Time of Day", "TD", "time", "times of day", TFilterField::TimeOfDay, &TFilterSettings::FilterTD, TimeOfDayFlags},
    {"Mission Class", "MC", "class", "mission classes", TFilterField::MisClass, &TFilterSettings::FilterMC,
     MisClassFlags},
}};

// Whether the entry holds the value the flag stands for.
inline bool Matches(const TFilterCategory& category, const TFilterFlag& flag, const TMisInfo& entry)
{
    switch (category.Field) {
    case TFilterField::WingSize: return entry.WingSize == flag.Code;
    case TFilterField::MisType: return entry.MisType == flag.Text;
    case TFilterField::Side: return entry.Side == flag.Code;
    case TFilterField::TimeOfDay: return entry.TimeOfDay == flag.Code;
    case TFilterField::MisClass: return entry.MisClass == flag.Text;
    }
    return false;
}

} // namespace kmfm
