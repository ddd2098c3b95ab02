// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The five category filters' switches and value flags, named after their
// check boxes.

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

} // namespace kmfm
