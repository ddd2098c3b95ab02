// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/Forms.h"

#include "ui/StartMessages.h"
#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "ui/UFMC.h"
#include "ui/UFMT.h"
#include "ui/UFSD.h"
#include "ui/UFTD.h"
#include "ui/UFWS.h"
#include "ui/UFilterSelection.h"
#include "ui/UMisList.h"
#include "ui/URoute.h"
#include "ui/USimulator.h"
#include "widgets/ErrorBox.h"

#include <QPointer>
#include <QPushButton>

#include <stdexcept>
#include <string>

namespace kmfm::ui {

namespace {
// Creates the window in owner once, then sets it up (its opener, its wiring).
template <class T, class SetUp>
T& CreateOnce(std::unique_ptr<T>& owner, TErrorSink* errors, SetUp setUp)
{
    if (!owner) {
        owner = std::make_unique<T>();
        owner->SetErrorSink(errors);
        setUp(*owner);
    }
    return *owner;
}

// A dialog whose OK started a refresh stays open until the refresh ends, its
// OK taking no second press meanwhile; the keyboard comes back to it after.
void SetOKWaiting(QPushButton* ok, bool waiting)
{
    constexpr const char* HadFocus = "kmfmHadFocus";
    if (waiting) {
        ok->setProperty(HadFocus, ok->hasFocus());
        ok->setEnabled(false);
        return;
    }
    ok->setEnabled(true);
    if (ok->property(HadFocus).toBool() && ok->window()->isVisible())
        ok->setFocus(Qt::OtherFocusReason);
    ok->setProperty(HadFocus, false);
}

// Each connection is direct: the steps after a signal run before the emitting
// handler goes on. Every step that may raise is inside the same guard as the
// steps after it, so a failure shows one error box and stops there.

// A refresh that fails leaves the dialog open, so the player can choose
// again. The refresh scans off the user-interface thread; what follows it
// waits for its end.
void WireFilterSelection(TfrmMisList* misList, TfrmFilterSelection* filterSelection)
{
    ConnectGuarded(filterSelection, &TfrmFilterSelection::Accepted, misList, [=] {
        SetOKWaiting(filterSelection->btnOK, true);
        const QPointer<TfrmFilterSelection> dialog{filterSelection};
        misList->RequestRefresh(TRefreshReason::Player, [=](bool ok) {
            if (!dialog)
                return;
            SetOKWaiting(dialog->btnOK, false);
            if (ok) {
                Guarded(misList->ErrorSink(), [=] {
                    misList->Show();
                    dialog->close();
                });
            }
        });
    });
}

void WireDirBox(TfrmMisList* misList, TfrmDirBox* dirBox)
{
    ConnectGuarded(dirBox, &TfrmDirBox::DirectoryChosen, misList, [=](const std::string& folder) {
        SetOKWaiting(dirBox->btnOK, true);
        const QPointer<TfrmDirBox> dialog{dirBox};
        misList->ChangeMissionPath(folder, [=](bool ok) {
            if (!dialog)
                return;
            SetOKWaiting(dialog->btnOK, false);
            if (ok)
                Guarded(misList->ErrorSink(), [=] { dialog->close(); });
            else
                // The dialog stays open beside a main window that takes
                // input again.
                dialog->LetOpenerGoOn();
        });
    });
    ConnectGuarded(dirBox, &TForm::Closed, misList, [=] { misList->Show(); });
}

void WireAbout(TfrmMisList* misList, TAboutBox* aboutBox)
{
    ConnectGuarded(aboutBox, &TAboutBox::Accepted, misList, [=] { misList->Show(); });
}
} // namespace

TFormSet::TFormSet(TShellOpener* opener, TErrorSink* errors, TAddPrompts* prompts) : errors_{errors}
{
    misList_ = std::make_unique<TfrmMisList>(nullptr, opener, errors, prompts);
    TfrmMisList* misList = misList_.get();
    // The main window waits (takes no input) while the Filter Setting or the
    // directory dialog is open: they are its window-modal dialogs.
    ConnectGuarded(misList, &TfrmMisList::FilterRequested, misList, [this] { FilterSelection().Show(); });
    ConnectGuarded(misList, &TfrmMisList::DirectoryRequested, misList, [this](const std::string& missionPath) {
        TfrmDirBox& dirBox = DirBox();
        dirBox.SetDirectory(missionPath);
        dirBox.Show();
    });
    ConnectGuarded(misList, &TfrmMisList::AboutRequested, misList, [this] { About().Show(); });
    ConnectGuarded(misList, &TfrmMisList::FileKindChosen, misList, [this](TFileKind kind) {
        if (filterSelection_)
            filterSelection_->ShowFileKind(kind);
        else
            chosenKind_ = kind;
    });
    // The route window follows the details panel; one not created yet reads
    // the mission shown when it is first opened.
    ConnectGuarded(misList, &TfrmMisList::RouteRequested, misList, [this] {
        TfrmRoute& route = Route();
        route.ShowMission(MisList().ShownMissionPath());
        route.ShowBeside(MisList());
    });
    ConnectGuarded(misList, &TfrmMisList::MissionShown, misList, [this](const std::string& path) {
        if (route_)
            route_->ShowMission(path);
    });
    QAction* simulator = misList->AddMenuAction(TMenuSection::Features, QStringLiteral("Simulator..."));
    simulator->setObjectName(QStringLiteral("actSimulator"));
    ConnectGuarded(simulator, &QAction::triggered, misList, [this] { OpenSimulator(); });
    startMessages_ = std::make_unique<TStartMessageBoxes>(misList, QString::fromLatin1(ApplicationTitle), [this] {
        Guarded(MisList().ErrorSink(), [this] { OpenSimulator(); });
    });
    SetStartMessageSink(startMessages_.get());
}

TFormSet::~TFormSet()
{
    SetStartMessageSink(nullptr);
}

void TFormSet::OpenSimulator()
{
    TfrmSimulator& simulator = Simulator();
    simulator.Reload(MisList().MissionPath);
    simulator.Show();
}

// The Simulator window lets the main window go on: Start may be pressed
// again while it is open.
TfrmSimulator& TFormSet::Simulator()
{
    return CreateOnce(simulator_, errors_, [this](TfrmSimulator& simulator) {
        simulator.SetOpener(misList_.get(), TForm::TOpenerWaits::No);
    });
}

// Each dialog belongs to the window that opens it, and becomes a child of it
// when its opener waits for it; the owners are destroyed in the reverse order
// of their declaration, dialogs before their openers.
using enum TForm::TOpenerWaits;

TfrmDirBox& TFormSet::DirBox()
{
    return CreateOnce(dirBox_, errors_, [this](TfrmDirBox& dirBox) {
        dirBox.SetOpener(misList_.get(), Yes);
        WireDirBox(misList_.get(), &dirBox);
    });
}

// The About box lets the main window go on (and stays usable while the main
// window waits for another dialog).
TAboutBox& TFormSet::About()
{
    return CreateOnce(aboutBox_, errors_, [this](TAboutBox& aboutBox) {
        aboutBox.SetOpener(misList_.get(), No);
        WireAbout(misList_.get(), &aboutBox);
    });
}

TfrmFilterSelection& TFormSet::FilterSelection()
{
    return CreateOnce(filterSelection_, errors_, [this](TfrmFilterSelection& filterSelection) {
        filterSelection.SetOpener(misList_.get(), Yes);
        if (chosenKind_)
            filterSelection.ShowFileKind(*chosenKind_);
        WireFilterSelection(misList_.get(), &filterSelection);
        // The Filter Setting dialog waits while a category dialog is open.
        ConnectGuarded(&filterSelection, &TfrmFilterSelection::CategoryRequested, &filterSelection,
                       [this](int category) { Category(category).Show(); });
    });
}

namespace {
template <class T>
T& CreateCategory(std::unique_ptr<T>& owner, TErrorSink* errors, TfrmFilterSelection& filterSelection)
{
    return CreateOnce(owner, errors, [&](T& dialog) { dialog.SetOpener(&filterSelection, Yes); });
}
} // namespace

TfrmWS& TFormSet::WS()
{
    return CreateCategory(ws_, errors_, FilterSelection());
}

TfrmMT& TFormSet::MT()
{
    return CreateCategory(mt_, errors_, FilterSelection());
}

TfrmSD& TFormSet::SD()
{
    return CreateCategory(sd_, errors_, FilterSelection());
}

TfrmTD& TFormSet::TD()
{
    return CreateCategory(td_, errors_, FilterSelection());
}

TfrmMC& TFormSet::MC()
{
    return CreateCategory(mc_, errors_, FilterSelection());
}

// In the order of FilterCategories.
TForm& TFormSet::Category(int category)
{
    switch (category) {
    case 0: return WS();
    case 1: return MT();
    case 2: return SD();
    case 3: return TD();
    case 4: return MC();
    default: throw std::out_of_range{"no filter category " + std::to_string(category)};
    }
}

// It has no opener: a dialog that makes the main window wait must leave it
// usable, as the About box.
TfrmRoute& TFormSet::Route()
{
    return CreateOnce(route_, errors_, [](TfrmRoute&) {});
}

} // namespace kmfm::ui
