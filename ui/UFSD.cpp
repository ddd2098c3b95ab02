#include "ui/UFSD.h"

#include <array>

namespace kmfm::ui {

namespace {
// Turkey is listed before USA, although its side code is the higher one.
constexpr std::array<TCategoryBox, 5> SideBoxes{{
    {"cbSDRussia", "Russia", &TFilterSettings::cbSDRussia},
    {"cbSDUkraine", "Ukraine", &TFilterSettings::cbSDUkraine},
    {"cbSDTurkey", "Turkey", &TFilterSettings::cbSDTurkey},
    {"cbSDUSA", "USA", &TFilterSettings::cbSDUSA},
    {"cbSDUnknown", "Unknown", &TFilterSettings::cbSDUnknown},
}};

const TCategoryLayout SideLayout{
    .panelName = "pnlSD",
    .panel = QRect{18, 12, 145, 185},
    .panelBorder = true,
    .headingName = "lblSD",
    .heading = "Side:",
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
    setWindowTitle(QStringLiteral("Side"));
    SetOuterSize(181, 276);
    const QFont font = ArialFont(16, true);
    setFont(font);
    Build(SideLayout, SideBoxes, font, font);
}

} // namespace kmfm::ui
