// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The program in a temporary folder, for every widget and window test: the
// program's path points into the folder, the pictures it loads are copied to
// Media/ beside it, the windows' errors are recorded instead of shown, and
// the program-wide state (the filter, the file kind, the mission table) is as
// at start-up. The working directory and the program path are put back after
// every test, since the directory dialog moves the working directory on
// purpose.
#include "tests/support/ErrorRecorder.h"
#include "tests/support/TempDir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kmfm {
class TShellOpener;
}

namespace kmfm::ui {
class TAddPrompts;
class TFormSet;
class TfrmMisList;
class TfrmDirBox;
class TAboutBox;
class TfrmFilterSelection;
class TfrmWS;
class TfrmMT;
class TfrmSD;
class TfrmTD;
class TfrmMC;
class TfrmRoute;
} // namespace kmfm::ui

namespace kmfm::test {

class TProgramFixture : public testing::Test {
public:
    // The running test's windows (from forms_), null while it has none.
    // Static, so that a test's lambdas and the free helpers beside it reach
    // them too.
    static ui::TfrmMisList* MisListForm();
    static ui::TfrmDirBox* DirBoxForm();
    static ui::TAboutBox* AboutForm();
    static ui::TfrmFilterSelection* FilterSelectionForm();
    static ui::TfrmWS* WSForm();
    static ui::TfrmMT* MTForm();
    static ui::TfrmSD* SDForm();
    static ui::TfrmTD* TDForm();
    static ui::TfrmMC* MCForm();
    static ui::TfrmRoute* RouteForm();

protected:
    // programFolder: where the program sits inside the temporary folder, ""
    // for the folder itself or a sub-folder with a final "/".
    explicit TProgramFixture(std::string programFolder = {});
    ~TProgramFixture() override;

    void SetUp() override;
    void TearDown() override;

    // The program's folder, with a final "/".
    std::string ProgramDir() const { return temp_.Dir() + programFolder_; }
    // Creates the windows in start-up order (the main window reads the
    // settings file beside the program and refreshes); they live until the
    // test ends. Returns once the first refresh has been applied.
    void CreateWindows();
    // Until the main window's refresh has ended and been applied (starting
    // the first one if it still waits for the window's first paint), and the
    // list's sort, if one runs, too.
    static void WaitForRefresh();

    // Creates a folder (and those above it) under the temporary folder; returns
    // its path without a final separator.
    std::string MakeDir(const std::string& relative) const;
    // The temporary folder's path without a final separator.
    std::string Root() const { return temp_.Path().string(); }
    static std::string WorkingDirectory();

    TTempDir temp_{};
    QStringList errors_{};
    // Records into errors_; a window a test makes itself is given it too.
    TErrorRecorder errorRecorder_{errors_};
    std::unique_ptr<ui::TFormSet> forms_{};
    // What CreateWindows gives the main window's Start; null: the desktop's.
    TShellOpener* shellOpener_{};
    // Where the windows CreateWindows makes show their errors; null: the real box.
    ui::TErrorSink* errorSink_{&errorRecorder_};
    // What the main window's additions ask and report through; null: the real boxes.
    ui::TAddPrompts* addPrompts_{};

private:
    std::string programFolder_{};
    std::filesystem::path savedWorkingDirectory_{};
};

} // namespace kmfm::test
