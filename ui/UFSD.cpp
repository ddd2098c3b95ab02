// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/UFSD.h"

#include <array>

namespace kmfm::ui {

namespace {
// Named after the value flags they stand for, in the order the column shows
// them (Turkey before USA, although its side code is the higher one).
constexpr std::array<const char*, 5> SideBoxes{
    "cbSDRussia", "cbSDUkraine", "cbSDTurkey", "cbSDUSA", "cbSDUnknown",
};

constexpr const TFilterCategory& SideCategory = FilterCategories[2];
static_assert(SideCategory.Name == "Side");
static_assert(SideBoxes.size() == SideCategory.Flags.size());

const TCategoryLayout SideLayout{
    .panelName = "pnlSD",
    .panel = QRect{18, 12, 145, 185},
    .panelBorder = true,
    .headingName = "lblSD",
    .headingAt = QRect{8, 12, 129, 19},
    .boxLeft = 24,
    .boxWidth = 105,
    .boxHeight = 17,
    .firstTop = 44,
    .step = 24,
    .okAt = QPoint{48, 204},
};
} // namespace

TfrmSD::TfrmSD(QWidget* parent) : TCategoryForm{parent}
{
    setObjectName(QStringLiteral("frmSD"));
    SetOuterSize(181, 276);
    const QFont font = ArialFont(16, true);
    setFont(font);
    Build(SideCategory, SideBoxes, SideLayout, font, font);
}

} // namespace kmfm::ui
