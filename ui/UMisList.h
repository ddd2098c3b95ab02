// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The main window: the catalogue grid, the details panel, the briefing and the
// five buttons. Owns the reader object, the pictures, MissionPath and ExeDir.
#include "adding/AddMissions.h"
#include "catalogue/SortOrder.h"
#include "catalogue/StoredScan.h"
#include "mission/TMission.h"
#include "ui/Refresh.h"
#include "widgets/GridMenu.h"
#include "widgets/MisListGrid.h"
#include "widgets/Placement.h"
#include "widgets/TForm.h"

#include <QImage>
#include <QKeySequence>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kmfm {
class TShellOpener;
struct TEditedList;
} // namespace kmfm

namespace kmfm::ui {

class TAddPrompts;
class TBitBtn;
class TDetailsPanel;
class TListMenu;
class TMissionAdder;

inline constexpr const char* MainWindowCaption = "Korvane Mission File Manager";
inline constexpr int MainWindowWidth = 800;
inline constexpr int MainWindowHeight = 600;

class TfrmMisList : public TForm {
    Q_OBJECT
public:
    // Builds the controls, then runs the creation sequence (FormCreate); its
    // errors are shown in errors (null: the real box) and the window still
    // opens. Start hands the selected file to opener (null: the desktop's);
    // an addition asks and reports through prompts (null: the real boxes).
    // All must outlive the window.
    explicit TfrmMisList(QWidget* parent = nullptr, TShellOpener* opener = nullptr, TErrorSink* errors = nullptr,
                         TAddPrompts* prompts = nullptr);
    ~TfrmMisList() override;

    // The refresh the player asks for: scan MissionPath off the user-interface
    // thread, then, in one step on it, fill the grid or show the not-found
    // state. Unreadable files found by the scan are shown in one error box
    // after the list is filled; when a picture or entry 0's briefing then
    // fails, that error is shown instead, with the unreadable files in it.
    // Returns at once; RefreshFinished tells the end.
    void sgrdMisList_SetInfo();
    // The same for any reason; done (if given) runs after the outcome has been
    // applied, with whether it was applied without an error. A refresh that is
    // cancelled hands its done on to the one that replaces it.
    void RequestRefresh(TRefreshReason reason, std::function<void(bool ok)> done = {});
    // A scan runs (or the first refresh waits for the first paint).
    bool Refreshing() const noexcept;
    // The folder watch the last refresh asked for is not in place yet (it is
    // added on a thread of its own, after the refresh has been applied).
    bool WatchPending() const;
    // Starts the first refresh now if it still waits for the window's first
    // paint (a window that is never shown).
    void StartPendingRefresh();
    // The details panel from entry i of the list.
    void SetLabels(int i);
    // Loads entry i's file again and shows its briefing.
    void SetBriefingTxt(int i);
    // The list as the last refresh left it, row by row: the grid's own store.
    // This window's view of the list, apart from the program-wide MisTable
    // and MisCount (catalogue/Catalogue.h), which no window reads.
    const TMisListModel& MisTable() const noexcept;
    int MisCount{0};

    std::string MissionPath;
    std::string ExeDir;
    // The pictures' folder, with a final separator: Media/ beside the program,
    // or under the installed data folder.
    std::string MediaDir;
    int SelIndex{0};

    // Where the window is held (outer frame), computed by the creation sequence.
    int X{0};
    int Y{0};

    // Makes folder the mission directory and refreshes; done as for
    // RequestRefresh.
    void ChangeMissionPath(const std::string& folder, std::function<void(bool ok)> done = {});

    // The grid's context menu. Features add their items here (see
    // widgets/GridMenu.h for the sections); the action belongs to this
    // window, its shortcut works while the window is active (or, for
    // shortcutOnGrid, only while the grid has the keyboard).
    QAction* AddMenuAction(TMenuSection section, const QString& text, const QKeySequence& shortcut = {},
                           bool shortcutOnGrid = false);
    const TGridMenu& ContextMenu() const noexcept;
    // The place the menu opens on: a row (selected first, as a click) or
    // empty grid space; keyboard requests open it at the highlighted row.
    void ShowContextMenu(QPoint globalPos, bool onRow);

    // The command line's FOLDER or FILE, before the first refresh: a folder
    // becomes the mission directory; a mission or recording makes its folder
    // the mission directory, its kind the file kind, and is selected once
    // listed. Anything else gets a message naming it (shown once the window
    // is up), and the window opens as without it.
    // argument is the name's bytes, as the command line gave them.
    void OpenArgument(const std::string& argument);

    // The list's order (Sort By): kept for every later refresh (a scan that
    // runs delivers its rows in it), written to the settings file by Exit.
    // The list shown is sorted off the user-interface thread, waiting as
    // during a scan; then the file SelIndex named is selected at its new row,
    // as a click there would select it.
    void SetSortOrder(TSortKey key);
    TSortKey SortOrder() const noexcept { return refresh_->Order(); }
    // The list shown is being sorted.
    bool Sorting() const noexcept;

    // The full path of the mission the details panel shows; empty when none.
    const std::string& ShownMissionPath() const noexcept { return shownPath_; }

    // Adds these files and archives to the mission directory off the
    // user-interface thread, then refreshes and selects the first added file
    // the list shows; one report box tells what was not simply added. The
    // mission directory is checked for writing before anything is read.
    void AddMissionFiles(const std::vector<std::string>& paths);
    bool Adding() const;

signals:
    // The Filter Setting dialog is wanted.
    void FilterRequested();
    // The directory dialog is wanted, opened at the current mission directory.
    void DirectoryRequested(const std::string& missionPath);
    // The About box is wanted.
    void AboutRequested();
    // The command line chose the file kind.
    void FileKindChosen(TFileKind kind);
    // The Mission Route window is wanted ("Show Route", Ctrl+R).
    void RouteRequested();
    // The details panel shows another mission: the full path of its file, or
    // empty when it shows none.
    void MissionShown(const std::string& path);
    // A refresh's scan has started (emitted once per request that starts one).
    void RefreshStarted();
    // A refresh has been applied (ok: without an error) or ended by an error.
    void RefreshFinished(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Only local files are taken: the pointer shows so before the drop.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    void SetTabOrder();
    void FormCreate();
    void LoadPictures();
    // The scan's end, applied: the list, the not-found state or a quiet update.
    void ScanArrived(const TScanArrival& arrival);
    // The refresh after its scan: the file kind's button, then the list of
    // entries or the not-found state, then the unreadable files.
    void ApplyScan(const TScanArrival& arrival, TSortedScan outcome);
    void ShowCatalogue(TFileKind kind, TMisStore entries, std::vector<uint32_t> order, TSortKey key);
    void SortArrived();
    void ShowNotFound();
    void SetWaiting(bool waiting);
    void ShowProgress(std::size_t read, std::size_t listed);
    // The inputs of a scan as the window's choices are now (the dialogs may
    // change them while one runs).
    TScanInputs ScanInputs() const;
    void StartSelected();

    void sgrdMisListClick();
    void sgrdMisListDblClick();
    void bbtnStartMissionClick();
    void bbtnMisFileFilterClick();
    void bbtnCngMisDirClick();
    void btnAboutClick();
    void btnExitClick();
    // The context menu's own items, acting on the entry SelIndex names.
    void OpenContainingFolder();
    void CopyPath();
    void RefreshClick();
    // The Sort By key: the orders open by the highlighted row.
    void SortByKey();
    // After a refresh: the row of fileName selected as by a click, if listed.
    void SelectListed(const std::string& fileName);
    void RenameClick();
    void TrashClick();
    // Shows the list edit() makes from the one on show (a file of it renamed
    // or gone) instead of reading the folder again; false when the folder
    // must be read (a scan runs, or the list could not be made).
    bool ShowEditedList(const std::function<TEditedList()>& edit);
    // F2 and Delete act on the highlighted row: it is clicked first when
    // SelIndex names another. False when there is no row to act on.
    bool ClickHighlightedRow();
    // Highlights row, scrolls to it and raises the click event's work.
    void ClickRow(int row);
    // "Add Missions...": a file dialog for missions, recordings and archives.
    void AddMissionsClick();
    void AdditionDone(const TAddResult& result, const std::string& error);
    // After the refresh: the first added file the list shows selected, then
    // the report.
    void ShowAdditionReport(const TAddResult& result);
    // The full path of the entry SelIndex names; empty when it names none.
    std::string SelectedPath() const;

    // The quiet update: the mission folder and the files the last scan saw
    // are watched; a change starts a short quiet period (restarted by every
    // further change, so a file being written is read once it is complete),
    // then a quiet refresh, held while a window that blocks this one is open.
    bool QuietUpdateHeld() const;
    // Applies a quiet refresh: never an error box (a file that cannot be read
    // is left out); the file SelIndex names stays selected with its details
    // and briefing as they are, unless it changed or vanished: then its row,
    // or the row now at its place, is selected and shown as by a click.
    void ApplyQuietScan(TStoredScan outcome, std::vector<uint32_t> order, TSortKey key) noexcept;
    // What identifies the file SelIndex names as it is now (empty when gone).
    std::string SelectedStamp() const;

    TMission Mission{};
    TRefresh* refresh_{};
    // The file SelIndex named when the list or its details were last shown.
    std::string selectedName_;
    std::string selectedStamp_;
    TShellOpener* shellOpener_{};
    bool startWasEnabled_{false};
    // The list's actions that a scan disabled, enabled again after it.
    std::vector<QAction*> waitingActions_;
    QLabel* lblScanProgress{};
    std::array<QImage, 8> TimeIcons{};
    std::array<QImage, 5> SideIcons{};
    QImage ButtonGlyph{};
    TGridPictures gridPictures_{};

    QLabel* Label1{};
    TMisListGrid* sgrdMisList{};
    QLabel* lblMFileNotFound{};
    TBitBtn* bbtnMisFileFilter{};
    TBitBtn* bbtnStartMission{};
    TBitBtn* bbtnCngMisDir{};
    QPlainTextEdit* memBriefing{};
    QPushButton* btnAbout{};
    QPushButton* btnExit{};
    std::unique_ptr<TDetailsPanel> details_;

    TListMenu* menu_{};
    std::string shownPath_;
    TAddPrompts* addPrompts_{};
    TMissionAdder* adder_{};
    // Where the file dialog of "Add Missions..." opens.
    QString addFolder_{};

    // Holds the window at X, Y at 800 x 600 with its buttons in place.
    THold* hold_{};
};

} // namespace kmfm::ui
