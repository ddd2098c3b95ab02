// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/DetailsPanel.h"

#include "mission/CodeTables.h"
#include "mission/Text1252.h"
#include "widgets/Controls.h"
#include "widgets/ElidedText.h"

#include <QFile>
#include <QFrame>
#include <QLabel>

#include <string_view>

namespace kmfm::ui {

namespace {

constexpr const char* ValuePlaceholder = "__";
constexpr const char* FlightTimeSuffix = " minutes (Approx.)";
// Values stay this far inside the details panel's frame.
constexpr int PanelInnerMargin = 4;

QString FromFile1252(std::string_view bytes)
{
    return QString::fromUtf8(Win1252ToUtf8(bytes));
}

QString FromListing(std::string_view name)
{
    return QFile::decodeName(QByteArray{name.data(), static_cast<qsizetype>(name.size())});
}

QLabel* NewCaption(QWidget* parent, const char* name, const char* caption, QPoint at, Qt::Alignment align)
{
    QLabel* label = NewLabel(parent, name, QString::fromLatin1(caption), QRect{at, QSize{1, 1}});
    label->setFont(ArialFont(12, true));
    label->setAlignment(align | Qt::AlignTop);
    label->adjustSize();
    return label;
}

QLabel* NewValue(QWidget* parent, const char* name, QPoint at)
{
    QLabel* label = NewLabel(parent, name, QString::fromLatin1(ValuePlaceholder), QRect{at, QSize{1, 1}});
    label->setFont(ArialFont(12, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // File names and titles come from downloads: a title "<h1>Strike" is
    // shown as it stands, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    return label;
}

} // namespace

TDetailsPanel::TDetailsPanel(QWidget* window)
{
    Bevel1 = NewBevel(window, "Bevel1", QRect{472, 316, 305, 205});
    Bevel1->setAccessibleName(QStringLiteral("Details"));

    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment left = Qt::AlignLeft;
    NewCaption(window, "Label2", "Filename:", {499, 328}, right);
    NewCaption(window, "Label3", "Mission Title:", {479, 348}, right);
    NewCaption(window, "Label4", "Side:", {533, 388}, right);
    NewCaption(window, "Label5", "Mission Class:", {478, 408}, right);
    NewCaption(window, "Label6", "Wing Size:", {502, 428}, right);
    NewCaption(window, "Label7", "Weather:", {508, 448}, left);
    NewCaption(window, "Label8", "Start Time:", {498, 468}, right);
    NewCaption(window, "Label9", "Flight Time:", {496, 488}, left);

    lblFileName = NewValue(window, "lblFileName", {560, 328});
    lblMisName = NewValue(window, "lblMisName", {560, 348});
    lblMisName->setGeometry(560, 348, 209, 33);
    lblMisName->setWordWrap(true);
    lblSide = NewValue(window, "lblSide", {568, 388});
    lblMisClass = NewValue(window, "lblMisClass", {568, 408});
    lblWingSize = NewValue(window, "lblWingSize", {568, 428});
    lblWeather = NewValue(window, "lblWeather", {568, 448});
    lblStartTime = NewValue(window, "lblStartTime", {568, 468});
    lblFTime = NewValue(window, "lblFTime", {568, 488});
}

void TDetailsPanel::Show(const TMisView& entry)
{
    SetValue(lblFileName, FromListing(entry.FileName));
    ShowWrapped(lblMisName, FromFile1252(entry.MisName));
    SetValue(lblSide, QString::fromStdString(SideToStr(entry.Side)));
    SetValue(lblMisClass, FromFile1252(entry.MisClass));
    SetValue(lblWingSize, QString::number(entry.WingSize));
    SetValue(lblWeather, QString::fromStdString(WeatherToStr(entry.Cloudy)));
    SetValue(lblStartTime, QString::fromStdString(StartTimeToStr(entry.StartTime)));
    SetValue(lblFTime, QString::number(entry.FTime) + QString::fromLatin1(FlightTimeSuffix));
}

void TDetailsPanel::Clear()
{
    ShowWrapped(lblMisName, QString{});
    for (QLabel* value : {lblFileName, lblSide, lblMisClass, lblWingSize, lblWeather, lblStartTime, lblFTime})
        SetValue(value, QString{});
}

void TDetailsPanel::SetValue(QLabel* label, const QString& text)
{
    // A value sizes itself to its text, up to the panel's frame.
    const int room = Bevel1->geometry().right() - Bevel1->frameWidth() - PanelInnerMargin - label->x() + 1;
    ShowValue(label, text, room);
}

} // namespace kmfm::ui
