// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/UFMC.h"

#include <array>

namespace kmfm::ui {

namespace {
// Named after the value flags they stand for, in the order the column shows
// them. The captions are shorter than the class texts the flags match.
constexpr std::array<const char*, 5> MissionClassBoxes{
    "cbMCNonClass", "cbMCTraining", "cbMCPilot", "cbMCSqLeader", "cbMCGeneral",
};

constexpr const TFilterCategory& MissionClassCategory = FilterCategories[4];
static_assert(MissionClassCategory.Name == "Mission Class");
static_assert(MissionClassBoxes.size() == MissionClassCategory.Flags.size());

const TCategoryLayout MissionClassLayout{
    .panelName = "pnlMC",
    .panel = QRect{18, 12, 177, 169},
    .panelBorder = true,
    .headingName = "lblMC",
    .headingAt = QRect{8, 12, 161, 19},
    .boxLeft = 12,
    .boxWidth = 161,
    .boxHeight = 17,
    .firstTop = 44,
    .step = 24,
    .okAt = QPoint{72, 188},
};
} // namespace

TfrmMC::TfrmMC(QWidget* parent) : TCategoryForm{parent}
{
    setObjectName(QStringLiteral("frmMC"));
    SetOuterSize(219, 254);
    const QFont font = ArialFont(16, true);
    setFont(font);
    Build(MissionClassCategory, MissionClassBoxes, MissionClassLayout, font, font);
}

} // namespace kmfm::ui
