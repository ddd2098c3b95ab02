#include "ui/UFMC.h"

#include <array>

namespace kmfm::ui {

namespace {
// The captions are shorter than the class texts the flags match.
constexpr std::array<TCategoryBox, 5> MissionClassBoxes{{
    {"cbMCNonClass", "Not Classified", &TFilterSettings::cbMCNonClass},
    {"cbMCTraining", "Training", &TFilterSettings::cbMCTraining},
    {"cbMCPilot", "Pilot", &TFilterSettings::cbMCPilot},
    {"cbMCSqLeader", "Squadron Leader", &TFilterSettings::cbMCSqLeader},
    {"cbMCGeneral", "General", &TFilterSettings::cbMCGeneral},
}};

const TCategoryLayout MissionClassLayout{
    .panelName = "pnlMC",
    .panel = QRect{18, 12, 177, 169},
    .panelBorder = true,
    .headingName = "lblMC",
    .heading = "Mission Class:",
    .headingAt = QRect{8, 12, 161, 19},
    .boxLeft = 16,
    .boxWidth = 153,
    .boxHeight = 17,
    .firstTop = 44,
    .step = 24,
    .okAt = QPoint{72, 188},
};
} // namespace

TfrmMC::TfrmMC(QWidget* parent) : TCategoryForm{parent}
{
    setObjectName(QStringLiteral("frmMC"));
    setWindowTitle(QStringLiteral("Mission Class"));
    SetOuterSize(219, 254);
    const QFont font = ArialFont(16, true);
    setFont(font);
    Build(MissionClassLayout, MissionClassBoxes, font, font);
}

} // namespace kmfm::ui
