// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/UFMT.h"

#include <array>

namespace kmfm::ui {

namespace {
// Named after the value flags they stand for, in the order the column shows them.
constexpr std::array<const char*, 13> MissionTypeBoxes{
    "cbMTNothing", "cbMTEscort",    "cbMTCAP",      "cbMTIntercept", "cbMTGAI",      "cbMTCAS",    "cbMTFighterSwp",
    "cbMTGAttack", "cbMTAntiradar", "cbMTPpStrike", "cbMTAsStrike",  "cbMTRwAttack", "cbMTObserv",
};

constexpr const TFilterCategory& MissionTypeCategory = FilterCategories[1];
static_assert(MissionTypeCategory.Name == "Mission Type");
static_assert(MissionTypeBoxes.size() == MissionTypeCategory.Flags.size());

// Tab keeps CAP and Antiship Strike for last, although the column shows them
// in their places.
constexpr std::array<int, 13> MissionTypeTabOrder{0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 10, 2};

const TCategoryLayout MissionTypeLayout{
    .panelName = "pnlMT",
    .panel = QRect{20, 9, 145, 249},
    .panelBorder = true,
    .headingName = "lblMT",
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
    SetOuterSize(187, 331);
    setFont(ArialFont(12));
    const QFont bold = ArialFont(16, true);
    Build(MissionTypeCategory, MissionTypeBoxes, MissionTypeLayout, bold, bold, MissionTypeTabOrder);
}

} // namespace kmfm::ui
