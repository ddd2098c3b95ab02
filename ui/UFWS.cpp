#include "ui/UFWS.h"

#include <array>

namespace kmfm::ui {

namespace {
constexpr std::array<TCategoryBox, 4> WingSizeBoxes{{
    {"cbWS1", "Solo", &TFilterSettings::cbWS1},
    {"cbWS2", "2", &TFilterSettings::cbWS2},
    {"cbWS3", "3", &TFilterSettings::cbWS3},
    {"cbWS4", "4", &TFilterSettings::cbWS4},
}};

const TCategoryLayout WingSizeLayout{
    .panelName = "pnlWS",
    .panel = QRect{11, 8, 133, 145},
    .panelBorder = false,
    .headingName = "lblWS",
    .heading = "Wing Size:",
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
    setWindowTitle(QStringLiteral("Wing Size"));
    SetFixedClientSize(155, 195);
    const QFont font = ArialFont(16, true);
    setFont(font);
    Build(WingSizeLayout, WingSizeBoxes, font, font);
}

} // namespace kmfm::ui
