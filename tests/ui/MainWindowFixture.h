// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A main window over a temporary program folder: Media/ copied in, an
// optional settings file, missions written with the mission writer. Error
// boxes are recorded instead of shown, and the desktop opener is a recorder.
#include "tests/support/ProgramFixture.h"
#include "tests/ui/UrlRecorder.h"
#include "tools/MissionWriter.h"
#include "ui/Forms.h"
#include "ui/UMisList.h"

#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kmfm::test {

class MainWindowTest : public TProgramFixture {
protected:
    MainWindowTest() : TProgramFixture{"prog/"} {}

    void SetUp() override;
    void TearDown() override;

    std::string MissionDir() const { return temp_.Dir() + "missions/"; }
    std::string SettingsFile() const { return ProgramDir() + "kmfm.ini"; }
    void WriteSettings(const std::string& missionPath) const;

    // A mission with a flight, in the mission folder (or any folder).
    void AddMission(const std::string& name, const std::string& title, const std::string& briefing = "Brief.",
                    const std::string& dir = {}) const;
    // n missions "m00.mis" ... with titles "Mission 00" ...
    void AddMissions(int n) const;

    ui::TfrmMisList& Create();
    ui::TfrmMisList& Window() { return *MisListForm(); }

    template <class T>
    T& Find(const char* name)
    {
        T* widget = MisListForm()->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            throw std::runtime_error(std::string{"no control "} + name);
        return *widget;
    }
    QString Text(const char* label) { return Find<QLabel>(label).text(); }
    QString Briefing();
    // Column 1 of every grid row.
    QStringList GridTitles();

    TUrlRecorder opener_;
};

} // namespace kmfm::test
