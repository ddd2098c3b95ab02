// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/ProgramFixture.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Filter.h"
#include "platform/ProgramPath.h"
#include "ui/Forms.h"
#include "ui/UMisList.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdlib>

namespace kmfm::test {

namespace fs = std::filesystem;

namespace {

// The built pictures when ctest tells us where they are, else the source tree's.
fs::path MediaSource()
{
    for (const char* var : {"KMFM_BIN_DIR", "KMFM_SOURCE_DIR"}) {
        const char* root = std::getenv(var);
        if (root && fs::exists(fs::path{root} / "Media" / "Day.bmp"))
            return fs::path{root} / "Media";
    }
    return fs::path{KMFM_MEDIA_SOURCE_DIR};
}

// The fixture of the test that is running; a test runs on one thread.
TProgramFixture* running{};

void ResetProgramState()
{
    Filter = {};
    FileType = FileTypeMission;
}

} // namespace

TProgramFixture::TProgramFixture(std::string programFolder) : programFolder_{std::move(programFolder)} {}

TProgramFixture::~TProgramFixture() = default;

void TProgramFixture::SetUp()
{
    running = this;
    savedWorkingDirectory_ = fs::current_path();
    ResetProgramState();
    // The main window loads its pictures from Media/ beside the program.
    const fs::path media = fs::path{ProgramDir()} / "Media";
    fs::create_directories(media);
    for (const auto& picture : fs::directory_iterator{MediaSource()})
        if (picture.path().extension() == ".bmp")
            fs::copy_file(picture.path(), media / picture.path().filename());
    platform::SetProgramPathForTesting(ProgramDir() + "kmfm");
}

void TProgramFixture::TearDown()
{
    forms_.reset();
    platform::SetProgramPathForTesting({});
    fs::current_path(savedWorkingDirectory_);
    ResetProgramState();
    QApplication::processEvents();
    running = nullptr;
}

void TProgramFixture::CreateWindows()
{
    forms_ = std::make_unique<ui::TFormSet>(shellOpener_, errorSink_, addPrompts_);
    WaitForRefresh();
}

void TProgramFixture::WaitForRefresh()
{
    ui::TfrmMisList* window = MisListForm();
    if (!window)
        return;
    window->StartPendingRefresh();
    // Far longer than any test's folder takes; a hang fails the test.
    const QDeadlineTimer deadline{60000};
    // A refresh may end by sorting the list it leaves (an order chosen
    // meanwhile): the list is there once that is done too.
    while ((window->Refreshing() || window->Sorting()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    ASSERT_FALSE(window->Refreshing()) << "the refresh did not end";
    ASSERT_FALSE(window->Sorting()) << "the sort did not end";
}

ui::TfrmMisList* TProgramFixture::MisListForm()
{
    return running && running->forms_ ? &running->forms_->MisList() : nullptr;
}

ui::TfrmDirBox* TProgramFixture::DirBoxForm()
{
    return running && running->forms_ ? &running->forms_->DirBox() : nullptr;
}

ui::TAboutBox* TProgramFixture::AboutForm()
{
    return running && running->forms_ ? &running->forms_->About() : nullptr;
}

ui::TfrmFilterSelection* TProgramFixture::FilterSelectionForm()
{
    return running && running->forms_ ? &running->forms_->FilterSelection() : nullptr;
}

ui::TfrmWS* TProgramFixture::WSForm()
{
    return running && running->forms_ ? &running->forms_->WS() : nullptr;
}

ui::TfrmMT* TProgramFixture::MTForm()
{
    return running && running->forms_ ? &running->forms_->MT() : nullptr;
}

ui::TfrmSD* TProgramFixture::SDForm()
{
    return running && running->forms_ ? &running->forms_->SD() : nullptr;
}

ui::TfrmTD* TProgramFixture::TDForm()
{
    return running && running->forms_ ? &running->forms_->TD() : nullptr;
}

ui::TfrmMC* TProgramFixture::MCForm()
{
    return running && running->forms_ ? &running->forms_->MC() : nullptr;
}

ui::TfrmRoute* TProgramFixture::RouteForm()
{
    return running && running->forms_ ? &running->forms_->Route() : nullptr;
}

std::string TProgramFixture::MakeDir(const std::string& relative) const
{
    const fs::path folder = temp_.Path() / relative;
    fs::create_directories(folder);
    return folder.string();
}

std::string TProgramFixture::WorkingDirectory()
{
    return fs::current_path().string();
}

} // namespace kmfm::test
