#include "ui/UFMT.h"

#include <array>

namespace kmfm::ui {

namespace {
constexpr std::array<TCategoryBox, 13> MissionTypeBoxes{{
    {"cbMTNothing", "Nothing", &TFilterSettings::cbMTNothing},
    {"cbMTEscort", "Escort", &TFilterSettings::cbMTEscort},
    {"cbMTCAP", "CAP", &TFilterSettings::cbMTCAP},
    {"cbMTIntercept", "Intercept", &TFilterSettings::cbMTIntercept},
    {"cbMTGAI", "GAI", &TFilterSettings::cbMTGAI},
    {"cbMTCAS", "CAS", &TFilterSettings::cbMTCAS},
    {"cbMTFighterSwp", "Fighter Sweep", &TFilterSettings::cbMTFighterSwp},
    {"cbMTGAttack", "Ground Attack", &TFilterSettings::cbMTGAttack},
    {"cbMTAntiradar", "Antiradar", &TFilterSettings::cbMTAntiradar},
    {"cbMTPpStrike", "Pinpoint Strike", &TFilterSettings::cbMTPpStrike},
    {"cbMTAsStrike", "Antiship Strike", &TFilterSettings::cbMTAsStrike},
    {"cbMTRwAttack", "Runway Attack", &TFilterSettings::cbMTRwAttack},
    {"cbMTObserv", "Observation", &TFilterSettings::cbMTObserv},
}};

// Tab keeps CAP and Antiship Strike for last, although the column shows them
// in their places.
constexpr std::array<int, 13> MissionTypeTabOrder{0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 10, 2};

const TCategoryLayout MissionTypeLayout{
    .panelName = "pnlMT",
    .panel = QRect{20, 9, 145, 249},
    .panelBorder = true,
    .headingName = "lblMT",
    .heading = "Mission Type:",
    .headingAt = QRect{8, 8, 129, 19},
    .boxLeft = 16,
    .boxWidth = 121,
    .boxHeight = 16,
    .firstTop = 32,
    .step = 16,
    .okAt = QPoint{56, 264},
};
} // namespace

TfrmMT::TfrmMT(QWidget* parent) : TCategoryForm{parent}
{
    setObjectName(QStringLiteral("frmMT"));
    setWindowTitle(QStringLiteral("Mission Type"));
    SetOuterSize(187, 331);
    setFont(ArialFont(12));
    const QFont bold = ArialFont(16, true);
    Build(MissionTypeLayout, MissionTypeBoxes, bold, bold, MissionTypeTabOrder);
}

} // namespace kmfm::ui
