// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/UFWS.h"

#include <array>

namespace kmfm::ui {

namespace {
// Named after the value flags they stand for, in the order the column shows them.
constexpr std::array<const char*, 4> WingSizeBoxes{
    "cbWS1",
    "cbWS2",
    "cbWS3",
    "cbWS4",
};

constexpr const TFilterCategory& WingSizeCategory = FilterCategories[0];
static_assert(WingSizeCategory.Name == "Wing Size");
static_assert(WingSizeBoxes.size() == WingSizeCategory.Flags.size());

const TCategoryLayout WingSizeLayout{
    .panelName = "pnlWS",
    .panel = QRect{11, 8, 133, 145},
    .panelBorder = false,
    .headingName = "lblWS",
    .headingAt = QRect{8, 8, 117, 19},
    .boxLeft = 16,
    .boxWidth = 97,
    .boxHeight = 17,
    .firstTop = 40,
    .step = 24,
    .okAt = QPoint{40, 160},
};
} // namespace

TfrmWS::TfrmWS(QWidget* parent) : TCategoryForm{parent}
{
    setObjectName(QStringLiteral("frmWS"));
    SetFixedClientSize(155, 195);
    const QFont font = ArialFont(16, true);
    setFont(font);
    Build(WingSizeCategory, WingSizeBoxes, WingSizeLayout, font, font);
}

} // namespace kmfm::ui
