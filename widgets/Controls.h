// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Small factories so every window builds its controls the same way: a parent,
// an object name (the control's name, which tests find it by), a place and size
// in client pixels, and an Arial font in pixels.
#include <QFont>
#include <QRect>
#include <QString>

#include <string_view>

class QWidget;
class QLabel;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QFrame;

namespace kmfm::ui {

inline constexpr const char* FontFamily = "Arial";

QFont ArialFont(int pixelSize, bool bold = false, bool italic = false);

// A caption from the catalogue's tables (Latin-1 text) as a control's text.
inline QString CaptionText(std::string_view caption)
{
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
// Buttons press on Enter while focused, not only Space: players who tab to a
// button expect Enter to press it.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
// A sunken frame line box, drawn behind the controls it groups (a "bevel").
QFrame* NewBevel(QWidget* parent, const char* name, const QRect& geometry);

} // namespace kmfm::ui
