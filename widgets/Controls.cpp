// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kmfm::ui {

QFont ArialFont(int pixelSize, bool bold, bool italic)
{
    QFont font{QString::fromLatin1(FontFamily)};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

namespace {
template <class T>
T* Place(T* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}
} // namespace

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    return Place(new QLabel{caption, parent}, name, geometry);
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = Place(new QPushButton{caption, parent}, name, geometry);
    button->setAutoDefault(true);
    return button;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    return Place(new QCheckBox{caption, parent}, name, geometry);
}

QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    return Place(new QRadioButton{caption, parent}, name, geometry);
}

QFrame* NewBevel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* frame = Place(new QFrame{parent}, name, geometry);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->lower();
    return frame;
}

} // namespace kmfm::ui
