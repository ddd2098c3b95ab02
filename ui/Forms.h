// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The program's windows, each created once and kept for the whole run, and
// the one place where they are wired to each other: a window reports what the
// player did through its signals and never reaches into another window.
// Whoever holds the set reaches the windows through it.
#include "catalogue/MisInfo.h"

#include <memory>
#include <optional>

namespace kmfm {
class TShellOpener;
}

namespace kmfm::ui {

class TForm;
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
class TfrmSimulator;
class TStartMessageBoxes;
class TErrorSink;
class TAddPrompts;

// Owns the windows. Creating it creates the main window (which runs its
// creation sequence); the dialogs and the route window are created when they
// are first opened (or first asked for), and wired then: until the player
// opens one, none holds anything the player could see, so the main window
// appears without waiting for them. A dialog's opener is created before it.
// Tests create one per case. The main window's Start hands its file to opener
// (null: the desktop's) and its additions ask and report through prompts
// (null: the real boxes); every window shows its errors in errors (null: the
// real box). All must outlive the set.
class TFormSet {
public:
    explicit TFormSet(TShellOpener* opener = nullptr, TErrorSink* errors = nullptr, TAddPrompts* prompts = nullptr);
    ~TFormSet();
    TFormSet(const TFormSet&) = delete;
    TFormSet& operator=(const TFormSet&) = delete;

    // The windows this set owns, for the program entry (and whoever holds the
    // set); they live as long as it does. A window not created yet is
    // created (and wired) by its accessor.
    TfrmMisList& MisList() const noexcept { return *misList_; }
    TfrmDirBox& DirBox();
    TAboutBox& About();
    TfrmFilterSelection& FilterSelection();
    TfrmWS& WS();
    TfrmMT& MT();
    TfrmSD& SD();
    TfrmTD& TD();
    TfrmMC& MC();
    TfrmRoute& Route();
    // The Simulator window, opened from the grid's menu and from Start's
    // messages; it looks again each time it is opened.
    TfrmSimulator& Simulator();

private:
    void OpenSimulator();
    // The category dialog at this place of FilterCategories.
    TForm& Category(int category);

    // The file kind the command line chose before Filter Setting existed:
    // its radio buttons show it once created.
    std::optional<TFileKind> chosenKind_;
    TErrorSink* errors_{};

    std::unique_ptr<TfrmMisList> misList_;
    std::unique_ptr<TfrmDirBox> dirBox_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TfrmFilterSelection> filterSelection_;
    std::unique_ptr<TfrmWS> ws_;
    std::unique_ptr<TfrmMT> mt_;
    std::unique_ptr<TfrmSD> sd_;
    std::unique_ptr<TfrmTD> td_;
    std::unique_ptr<TfrmMC> mc_;
    std::unique_ptr<TfrmRoute> route_;
    std::unique_ptr<TfrmSimulator> simulator_;
    // Start's messages, under the main window; destroyed before it.
    std::unique_ptr<TStartMessageBoxes> startMessages_;
};

} // namespace kmfm::ui
