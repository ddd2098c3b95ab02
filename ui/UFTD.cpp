// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/UFTD.h"

#include <array>

namespace kmfm::ui {

namespace {
// Named after the value flags they stand for, in the order the column shows them.
constexpr std::array<const char*, 4> TimeOfDayBoxes{
    "cbTDDay",
    "cbTDNight",
    "cbTDDawn",
    "cbTDDusk",
};

constexpr const TFilterCategory& TimeOfDayCategory = FilterCategories[3];
static_assert(TimeOfDayCategory.Name == "Time of Day");
static_assert(TimeOfDayBoxes.size() == TimeOfDayCategory.Flags.size());

const TCategoryLayout TimeOfDayLayout{
    .panelName = "pnlTD",
    .panel = QRect{16, 4, 137, 153},
    .panelBorder = true,
    .headingName = "lblTD",
    .headingAt = QRect{8, 16, 121, 19},
    .boxLeft = 24,
    .boxWidth = 97,
    .boxHeight = 17,
    .firstTop = 48,
    .step = 24,
    .okAt = QPoint{40, 164},
};
} // namespace

TfrmTD::TfrmTD(QWidget* parent) : TCategoryForm{parent}
{
    setObjectName(QStringLiteral("frmTD"));
    SetOuterSize(169, 228);
    const QFont font = ArialFont(16, true);
    setFont(font);
    Build(TimeOfDayCategory, TimeOfDayBoxes, TimeOfDayLayout, font, font);
}

} // namespace kmfm::ui
