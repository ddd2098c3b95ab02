#include "catalogue/Filter.h"

namespace kmfm {

TFilterSettings Filter{};

namespace {

bool PassWingSize(const TMisInfo& e, const TFilterSettings& s)
{
    if (!s.FilterWS)
        return true;
    return (s.cbWS1 && e.WingSize == 1) || (s.cbWS2 && e.WingSize == 2) || (s.cbWS3 && e.WingSize == 3) ||
           (s.cbWS4 && e.WingSize == 4);
}

bool PassMisType(const TMisInfo& e, const TFilterSettings& s)
{
    if (!s.FilterMT)
        return true;
    const std::string& t = e.MisType;
    return (s.cbMTNothing && t == "Nothing") || (s.cbMTEscort && t == "Escort") || (s.cbMTCAP && t == "CAP") ||
           (s.cbMTIntercept && t == "Intercept") || (s.cbMTGAI && t == "GAI") || (s.cbMTCAS && t == "CAS") ||
           (s.cbMTFighterSwp && t == "Fighter Sweep") || (s.cbMTGAttack && t == "Ground Attack") ||
           (s.cbMTAntiradar && t == "Antiradar") || (s.cbMTPpStrike && t == "Pinpoint Strike") ||
           (s.cbMTAsStrike && t == "Antiship Strike") || (s.cbMTRwAttack && t == "Runway Attack") ||
           (s.cbMTObserv && t == "Observation");
}

bool PassSide(const TMisInfo& e, const TFilterSettings& s)
{
    if (!s.FilterSD)
        return true;
    // The dialog lists Turkey above USA, but their codes run the other way.
    return (s.cbSDRussia && e.Side == 1) || (s.cbSDUkraine && e.Side == 2) || (s.cbSDTurkey && e.Side == 4) ||
           (s.cbSDUSA && e.Side == 3) || (s.cbSDUnknown && e.Side == 0);
}

bool PassTimeOfDay(const TMisInfo& e, const TFilterSettings& s)
{
    if (!s.FilterTD)
        return true;
    return (s.cbTDDay && e.TimeOfDay == 0) || (s.cbTDNight && e.TimeOfDay == 1) || (s.cbTDDawn && e.TimeOfDay == 2) ||
           (s.cbTDDusk && e.TimeOfDay == 3);
}

bool PassMisClass(const TMisInfo& e, const TFilterSettings& s)
{
    if (!s.FilterMC)
        return true;
    // Matched on the class texts, not on the shorter check-box captions.
    const std::string& c = e.MisClass;
    return (s.cbMCNonClass && c == "Unclassified") || (s.cbMCTraining && c == "Training Mission") ||
           (s.cbMCPilot && c == "Pilot Mission") || (s.cbMCSqLeader && c == "Squadron Leader Mission") ||
           (s.cbMCGeneral && c == "General Mission");
}

} // namespace

bool PassFilter(const TMisInfo& entry, const TFilterSettings& settings)
{
    return PassWingSize(entry, settings) && PassMisType(entry, settings) && PassSide(entry, settings) &&
           PassTimeOfDay(entry, settings) && PassMisClass(entry, settings);
}

bool PassFilter(const TMisInfo& entry)
{
    return PassFilter(entry, Filter);
}

} // namespace kmfm
