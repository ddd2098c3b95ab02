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
#include "ui/URoute.h"
#include "widgets/ErrorBox.h"

#include <QPointer>
#include <QPushButton>

#include <array>
#include <initializer_list>

namespace kmfm::ui {

namespace {
template <class T>
T* Create(std::unique_ptr<T>& owner, TErrorSink* errors)
{
    owner = std::make_unique<T>();
    owner->SetErrorSink(errors);
    return owner.get();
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
void Wire(TfrmMisList* misList, TfrmDirBox* dirBox, TAboutBox* aboutBox, TfrmFilterSelection* filterSelection,
          const std::array<TForm*, 5>& categories)
{
    // The main window waits (takes no input) while the Filter Setting or the
    // directory dialog is open: they are its window-modal dialogs.
    ConnectGuarded(misList, &TfrmMisList::FilterRequested, filterSelection, [=] { filterSelection->Show(); });
    ConnectGuarded(misList, &TfrmMisList::DirectoryRequested, dirBox, [=](const std::string& missionPath) {
        dirBox->SetDirectory(missionPath);
        dirBox->Show();
    });
    ConnectGuarded(misList, &TfrmMisList::AboutRequested, aboutBox, [=] { aboutBox->Show(); });

    // A refresh that fails leaves the dialog open, so the player can choose
    // again. The refresh scans off the user-interface thread; what follows it
    // waits for its end.
    ConnectGuarded(misList, &TfrmMisList::FileKindChosen, filterSelection, &TfrmFilterSelection::ShowFileKind);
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

    ConnectGuarded(aboutBox, &TAboutBox::Accepted, misList, [=] { misList->Show(); });

    // The Filter Setting dialog waits while a category dialog is open.
    ConnectGuarded(filterSelection, &TfrmFilterSelection::CategoryRequested, filterSelection,
                   [=](int category) { categories.at(static_cast<std::size_t>(category))->Show(); });
}
// The route window follows the details panel. It has no opener: a dialog
// that makes the main window wait must leave it usable, as the About box.
void WireRoute(TfrmMisList* misList, TfrmRoute* route)
{
    ConnectGuarded(misList, &TfrmMisList::RouteRequested, route, [=] {
        route->ShowMission(misList->ShownMissionPath());
        route->Show();
    });
    ConnectGuarded(misList, &TfrmMisList::MissionShown, route,
                   [=](const std::string& path) { route->ShowMission(path); });
}
} // namespace

TFormSet::TFormSet(TShellOpener* opener, TErrorSink* errors, TAddPrompts* prompts)
{
    misList_ = std::make_unique<TfrmMisList>(nullptr, opener, errors, prompts);
    TfrmMisList* misList = misList_.get();
    TfrmDirBox* dirBox = Create(dirBox_, errors);
    TAboutBox* aboutBox = Create(aboutBox_, errors);
    TfrmFilterSelection* filterSelection = Create(filterSelection_, errors);
    TfrmWS* ws = Create(ws_, errors);
    TfrmMT* mt = Create(mt_, errors);
    TfrmSD* sd = Create(sd_, errors);
    TfrmTD* td = Create(td_, errors);
    TfrmMC* mc = Create(mc_, errors);
    TfrmRoute* route = Create(route_, errors);
    // Each dialog belongs to the window that opens it. The About box lets
    // the main window go on (and stays usable while the main window waits
    // for another dialog). A dialog becomes a child of its opener, so the
    // owners are destroyed in the reverse order of creation: dialogs first.
    using enum TForm::TOpenerWaits;
    for (TForm* dialog : std::initializer_list<TForm*>{dirBox, filterSelection})
        dialog->SetOpener(misList, Yes);
    aboutBox->SetOpener(misList, No);
    for (TForm* dialog : std::initializer_list<TForm*>{ws, mt, sd, td, mc})
        dialog->SetOpener(filterSelection, Yes);
    Wire(misList, dirBox, aboutBox, filterSelection, {ws, mt, sd, td, mc});
    WireRoute(misList, route);
}

TFormSet::~TFormSet() = default;

} // namespace kmfm::ui
