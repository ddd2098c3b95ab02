// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// All windows of the program over a temporary program folder whose settings
// file points the main window at a folder of missions.
#include "tests/support/ProgramFixture.h"

#include "ui/Forms.h"

#include <QWidget>

#include <memory>

namespace kmfm::test {

class TFormsFixture : public TProgramFixture {
protected:
    void SetUp() override;

    // Writes a small valid mission file with this title.
    void WriteMission(const std::string& relative, const std::string& title) const;
    // Creates the windows (the main window reads the settings and refreshes)
    // and shows the main window.
    void CreateForms(const std::string& missionPath);

    template <class T = QWidget>
    static T* Find(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // Presses a button the way the player does (and lets a refresh it
    // started end).
    static void Click(QWidget* button);

    std::string missions_{};
};

} // namespace kmfm::test
