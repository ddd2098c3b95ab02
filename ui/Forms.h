#pragma once
// The program's windows, created once in start-up order and kept for the
// whole run, and the one place where they are wired to each other: a window
// reports what the player did through its signals and never reaches into
// another window. Whoever holds the set reaches the windows through it.
#include <memory>

namespace kmfm {
class TShellOpener;
}

namespace kmfm::ui {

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
class TErrorSink;
class TAddPrompts;

// Owns the windows. Creating it creates them in start-up order (the main
// window first, which runs its creation sequence), then wires them. Tests
// create one per case. The main window's Start hands its file to opener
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
    // set); they live as long as it does.
    TfrmMisList& MisList() const noexcept { return *misList_; }
    TfrmDirBox& DirBox() const noexcept { return *dirBox_; }
    TAboutBox& About() const noexcept { return *aboutBox_; }
    TfrmFilterSelection& FilterSelection() const noexcept { return *filterSelection_; }
    TfrmWS& WS() const noexcept { return *ws_; }
    TfrmMT& MT() const noexcept { return *mt_; }
    TfrmSD& SD() const noexcept { return *sd_; }
    TfrmTD& TD() const noexcept { return *td_; }
    TfrmMC& MC() const noexcept { return *mc_; }
    TfrmRoute& Route() const noexcept { return *route_; }

private:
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
};

} // namespace kmfm::ui
