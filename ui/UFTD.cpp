#include "ui/UFTD.h"

#include <array>

namespace kmfm::ui {

namespace {
constexpr std::array<TCategoryBox, 4> TimeOfDayBoxes{{
    {"cbTDDay", "Day", &TFilterSettings::cbTDDay},
    {"cbTDNight", "Night", &TFilterSettings::cbTDNight},
    {"cbTDDawn", "Dawn", &TFilterSettings::cbTDDawn},
    {"cbTDDusk", "Dusk", &TFilterSettings::cbTDDusk},
}};

const TCategoryLayout TimeOfDayLayout{
    .panelName = "pnlTD",
    .panel = QRect{16, 4, 137, 153},
    .panelBorder = true,
    .headingName = "lblTD",
    .heading = "Time of Day:",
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
    setWindowTitle(QStringLiteral("Time of Day"));
    SetOuterSize(169, 228);
    const QFont font = ArialFont(16, true);
    setFont(font);
    Build(TimeOfDayLayout, TimeOfDayBoxes, font, font);
}

} // namespace kmfm::ui
