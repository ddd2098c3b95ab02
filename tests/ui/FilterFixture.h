// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// One program run per test: a temporary program folder with the pictures, a
// fresh set of windows, the filter state as at start-up, and error boxes
// recorded instead of shown.
#include "catalogue/Catalogue.h"
#include "catalogue/Filter.h"
#include "tests/support/InputProbe.h"
#include "tests/support/ProgramFixture.h"
#include "ui/Forms.h"
#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "ui/UFMC.h"
#include "ui/UFMT.h"
#include "ui/UFSD.h"
#include "ui/UFTD.h"
#include "ui/UFWS.h"
#include "ui/UFilterSelection.h"
#include "ui/UMisList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

// Readable failures for texts and sizes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << point.x() << ", " << point.y();
}
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height();
}

namespace kmfm::test {

class FilterDialogTest : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        CreateWindows();
        startupErrors = errors_;
        errors_.clear();
    }

    template <class T = QAbstractButton>
    static T* Find(QWidget* window, const char* name)
    {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A player's mouse click on a control: on the box of a check box or radio
    // button (its caption may not reach the middle), else in the middle.
    static void Click(QWidget* window, const char* name)
    {
        QWidget* widget = Find<QWidget>(window, name);
        if (!widget)
            return;
        if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
            PlayerClick(widget, QPoint{6, widget->height() / 2});
        else
            PlayerClick(widget);
        // An OK that refreshed the list: until the refresh is applied.
        WaitForRefresh();
    }

    static bool Ticked(QWidget* window, const char* name)
    {
        QAbstractButton* box = Find(window, name);
        return box && box->isChecked();
    }

    QStringList startupErrors;
};

} // namespace kmfm::test
