#pragma once
// The five category filters and their value flags, named after their check boxes.
#include "catalogue/Catalogue.h"

namespace kmfm {

struct TFilterSettings {
    bool FilterWS{}, FilterMT{}, FilterSD{}, FilterTD{}, FilterMC{};

    bool cbWS1{}, cbWS2{}, cbWS3{}, cbWS4{};

    bool cbMTNothing{}, cbMTEscort{}, cbMTCAP{}, cbMTIntercept{}, cbMTGAI{}, cbMTCAS{}, cbMTFighterSwp{}, cbMTGAttack{},
        cbMTAntiradar{}, cbMTPpStrike{}, cbMTAsStrike{}, cbMTRwAttack{}, cbMTObserv{};

    bool cbSDRussia{}, cbSDUkraine{}, cbSDTurkey{}, cbSDUSA{}, cbSDUnknown{};

    bool cbTDDay{}, cbTDNight{}, cbTDDawn{}, cbTDDusk{};

    bool cbMCNonClass{}, cbMCTraining{}, cbMCPilot{}, cbMCSqLeader{}, cbMCGeneral{};
};

// Program-wide filter state: all off at start-up, never saved.
extern TFilterSettings Filter;

bool PassFilter(const TMisInfo& entry, const TFilterSettings& settings);
// Asks the program-wide settings.
bool PassFilter(const TMisInfo& entry);

} // namespace kmfm
