// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/UMisList.h"

#include "adding/AddReport.h"
#include "app/Settings.h"
#include "app/ShellLauncher.h"
#include "app/SortSetting.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListEdit.h"
#include "catalogue/ScanReport.h"
#include "mission/Briefing.h"
#include "platform/DataDirs.h"
#include "platform/ProgramPath.h"
#include "ui/AddGlue.h"
#include "ui/ArgumentTarget.h"
#include "ui/DetailsPanel.h"
#include "ui/ListMenu.h"
#include "ui/MissionAdder.h"
#include "ui/RowActions.h"
#include "widgets/Accessibility.h"
#include "widgets/Controls.h"
#include "widgets/ErrorBox.h"
#include "widgets/Pictures.h"
#include "widgets/TBitBtn.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <optional>
#include <sys/stat.h>

namespace kmfm::ui {

namespace {

const QColor Silver{192, 192, 192};
constexpr const char* MediaFolder = "Media";

// Rows of the table: index = picture index.
constexpr std::array<const char*, 8> TimeIconFiles{"Day.bmp",        "Night.bmp",     "Dawn.bmp",
                                                   "Dusk.bmp",       "Dayclouds.bmp", "Nightclouds.bmp",
                                                   "Dawnclouds.bmp", "Duskclouds.bmp"};
constexpr std::array<const char*, 5> SideIconFiles{"Unknown.bmp", "Russia.bmp", "Ukraine.bmp", "USA.bmp", "Turkey.bmp"};
constexpr const char* MissionGlyphFile = "Misico.bmp";
constexpr const char* VideoGlyphFile = "Trkico.bmp";

// The pictures built into the window.
constexpr const char* FilterGlyphResource = ":/images/FilterGlyph.bmp";
constexpr const char* ChangeDirGlyphResource = ":/images/ChangeDirGlyph.bmp";
constexpr const char* StartGlyphResource = ":/images/StartGlyph.bmp";

constexpr const char* StartMissionCaption = "Start Mission";
constexpr const char* PlayVideoCaption = "Play Video";
constexpr const char* MissionFilterCaption = "Mission File Filter...";
constexpr const char* VideoFilterCaption = "Video File Filter...";

const QRect FilterButtonPlace{16, 272, 249, 33};
const QRect StartButtonPlace{272, 272, 249, 33};
const QRect ChangeDirButtonPlace{528, 272, 249, 33};
const QRect AboutButtonPlace{472, 528, 153, 25};
const QRect ExitButtonPlace{632, 528, 145, 25};

// The first refresh waits for the window's first paint at most this long.
constexpr int FirstRefreshLatestMs = 2000;

// A load blocks the window: show the busy pointer meanwhile.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

TfrmMisList::TfrmMisList(QWidget* parent, TShellOpener* opener, TErrorSink* errors, TAddPrompts* prompts)
    : TForm{parent}, shellOpener_{opener ? opener : &DesktopShellOpener()}, addPrompts_{prompts ? prompts : &AddBoxes()}
{
    SetErrorSink(errors);
    setObjectName(QStringLiteral("frmMisList"));
    setWindowTitle(QString::fromLatin1(MainWindowCaption));
    MarkMainWindow(this);
    CreateControls();
    SetShellOwner(this);
    SetShellBusyWidget(bbtnStartMission);
    Guarded(ErrorSink(), [this] { FormCreate(); });
}

TfrmMisList::~TfrmMisList()
{
    // Leaving while a scan runs: the scan is cancelled with this window, and
    // the pointer is given back.
    if (refresh_->Waiting())
        QApplication::restoreOverrideCursor();
    SetShellBusyWidget(nullptr);
    SetShellOwner(nullptr);
}

void TfrmMisList::CreateControls()
{
    refresh_ = new TRefresh{this,
                            [this]() -> std::shared_ptr<const TMisStore> {
                                if (MisCount < 1 || sgrdMisList->isHidden())
                                    return nullptr;
                                return sgrdMisList->Model().SharedStore();
                            },
                            [this] { return QuietUpdateHeld(); }};
    connect(refresh_, &TRefresh::FirstRefreshDue, this, [this] { RequestRefresh(TRefreshReason::StartUp); });
    connect(refresh_, &TRefresh::QuietUpdateDue, this, [this] { RequestRefresh(TRefreshReason::Quiet); });
    connect(refresh_, &TRefresh::ScanStarted, this, &TfrmMisList::RefreshStarted);
    connect(refresh_, &TRefresh::WaitingChanged, this, &TfrmMisList::SetWaiting);
    connect(refresh_, &TRefresh::Progress, this, &TfrmMisList::ShowProgress);
    connect(refresh_, &TRefresh::ScanArrived, this, &TfrmMisList::ScanArrived);
    connect(refresh_, &TRefresh::SortArrived, this, &TfrmMisList::SortArrived);

    SetOuterSize(MainWindowWidth, MainWindowHeight);
    setFont(ArialFont(13, true));
    // The layout fixes the window's silver, so the text on it is fixed too:
    // a dark desktop's light text would vanish on it. Buttons and scroll
    // bars keep the desktop's own pairs.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Silver);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);

    Label1 = NewLabel(this, "Label1", QStringLiteral("Select A Mission"), QRect{288, 16, 229, 34});
    Label1->setFont(ArialFont(29, true, true));

    sgrdMisList = new TMisListGrid{gridPictures_, this};
    sgrdMisList->setObjectName(QStringLiteral("sgrdMisList"));
    sgrdMisList->setGeometry(16, 56, 761, 207);
    sgrdMisList->setFont(ArialFont(12, true));
    sgrdMisList->setAccessibleName(QStringLiteral("Mission list"));
    sgrdMisList->verticalScrollBar()->setAccessibleName(QStringLiteral("Mission list scroll bar"));
    ConnectGuarded(sgrdMisList, &TMisListGrid::Click, this, &TfrmMisList::sgrdMisListClick);
    ConnectGuarded(sgrdMisList, &TMisListGrid::DblClick, this, &TfrmMisList::sgrdMisListDblClick);
    ConnectGuarded(sgrdMisList, &TMisListGrid::ContextMenuRequested, this, &TfrmMisList::ShowContextMenu);

    lblMFileNotFound =
        NewLabel(this, "lblMFileNotFound", QStringLiteral("Mission / Video File Not Found"), QRect{190, 156, 425, 34});
    lblMFileNotFound->setFont(ArialFont(29, true));
    lblMFileNotFound->hide();
    // A long scan tells how far it got where the not-found state would say
    // that nothing was found.
    lblScanProgress = NewLabel(this, "lblScanProgress", QString{}, lblMFileNotFound->geometry());
    lblScanProgress->setFont(ArialFont(16, true));
    lblScanProgress->setAlignment(Qt::AlignCenter);
    lblScanProgress->setAutoFillBackground(true);
    lblScanProgress->hide();

    bbtnMisFileFilter =
        NewBitBtn(this, "bbtnMisFileFilter", QString::fromLatin1(MissionFilterCaption), FilterButtonPlace);
    bbtnMisFileFilter->setFont(ArialFont(16, true));
    bbtnStartMission = NewBitBtn(this, "bbtnStartMission", QString::fromLatin1(StartMissionCaption), StartButtonPlace);
    bbtnStartMission->setFont(ArialFont(19, true));
    bbtnCngMisDir =
        NewBitBtn(this, "bbtnCngMisDir", QStringLiteral("Change Mission Directory..."), ChangeDirButtonPlace);
    bbtnCngMisDir->setFont(ArialFont(16, true));
    // The built-in pictures are part of the program: a failure here is a
    // broken build, not a user's folder, so it is not caught.
    bbtnMisFileFilter->SetGlyph(LoadBitmapPicture(FilterGlyphResource));
    bbtnCngMisDir->SetGlyph(LoadBitmapPicture(ChangeDirGlyphResource));
    bbtnStartMission->SetGlyph(LoadBitmapPicture(StartGlyphResource));
    ConnectGuarded(bbtnMisFileFilter, &QPushButton::clicked, this, &TfrmMisList::bbtnMisFileFilterClick);
    ConnectGuarded(bbtnStartMission, &QPushButton::clicked, this, &TfrmMisList::bbtnStartMissionClick);
    ConnectGuarded(bbtnCngMisDir, &QPushButton::clicked, this, &TfrmMisList::bbtnCngMisDirClick);

    memBriefing = new QPlainTextEdit{QStringLiteral("Briefing Text"), this};
    memBriefing->setObjectName(QStringLiteral("memBriefing"));
    memBriefing->setGeometry(16, 316, 449, 237);
    memBriefing->setFont(ArialFont(12, true));
    memBriefing->setAccessibleName(QStringLiteral("Briefing"));
    memBriefing->verticalScrollBar()->setAccessibleName(QStringLiteral("Briefing scroll bar"));
    memBriefing->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memBriefing->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memBriefing->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memBriefing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memBriefing->setTabChangesFocus(true);
    QPalette memColours = memBriefing->palette();
    memColours.setColor(QPalette::Base, Silver);
    memColours.setColor(QPalette::Text, Qt::black);
    memBriefing->setPalette(memColours);

    details_ = std::make_unique<TDetailsPanel>(this);

    btnAbout = NewButton(this, "btnAbout", QStringLiteral("About..."), AboutButtonPlace);
    btnExit = NewButton(this, "btnExit", QStringLiteral("Exit"), ExitButtonPlace);
    btnExit->setFont(ArialFont(13, true));
    ConnectGuarded(btnAbout, &QPushButton::clicked, this, &TfrmMisList::btnAboutClick);
    ConnectGuarded(btnExit, &QPushButton::clicked, this, &TfrmMisList::btnExitClick);

    CreateActions();
    hold_ = new THold{this, [this] {
                          bbtnMisFileFilter->setGeometry(FilterButtonPlace);
                          bbtnStartMission->setGeometry(StartButtonPlace);
                          bbtnCngMisDir->setGeometry(ChangeDirButtonPlace);
                          btnAbout->setGeometry(AboutButtonPlace);
                          btnExit->setGeometry(ExitButtonPlace);
                      }};
    // At X, Y as they are: 0 until the creation sequence computes them.
    hold_->HoldAt(QRect{X, Y, MainWindowWidth, MainWindowHeight});

    SetTabOrder();
    sgrdMisList->setFocus();
}

// ---- the grid's context menu ---------------------------------------------------

QAction* TfrmMisList::AddMenuAction(TMenuSection section, const QString& text, const QKeySequence& shortcut,
                                    bool shortcutOnGrid)
{
    return menu_->Add(section, text, shortcut, shortcutOnGrid);
}

const TGridMenu& TfrmMisList::ContextMenu() const noexcept
{
    return menu_->Menu();
}

void TfrmMisList::CreateActions()
{
    menu_ = new TListMenu{this, sgrdMisList, refresh_->Order()};
    ConnectGuarded(menu_->Start, &QAction::triggered, this, &TfrmMisList::bbtnStartMissionClick);
    ConnectGuarded(menu_->ShowRoute, &QAction::triggered, this, [this] { emit RouteRequested(); });
    ConnectGuarded(menu_->OpenFolder, &QAction::triggered, this, &TfrmMisList::OpenContainingFolder);
    ConnectGuarded(menu_->CopyPath, &QAction::triggered, this, &TfrmMisList::CopyPath);
    ConnectGuarded(menu_->Rename, &QAction::triggered, this, &TfrmMisList::RenameClick);
    ConnectGuarded(menu_->Trash, &QAction::triggered, this, &TfrmMisList::TrashClick);
    ConnectGuarded(menu_->Refresh, &QAction::triggered, this, &TfrmMisList::RefreshClick);
    ConnectGuarded(menu_, &TListMenu::OrderChosen, this, &TfrmMisList::SetSortOrder);
    ConnectGuarded(menu_->SortBy, &QAction::triggered, this, &TfrmMisList::SortByKey);
    ConnectGuarded(menu_->AddMissions, &QAction::triggered, this, &TfrmMisList::AddMissionsClick);
    adder_ = new TMissionAdder{this, *addPrompts_};
    setAcceptDrops(true);
}

// ---- adding missions ---------------------------------------------------------

bool TfrmMisList::Adding() const
{
    return adder_ && adder_->Running();
}

void TfrmMisList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!Adding() && !LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmMisList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!Adding() && !LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmMisList::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = LocalFiles(event->mimeData());
    if (paths.empty() || Adding()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drag source waits for the drop to end: add once it has.
    QTimer::singleShot(0, this, [this, paths] { Guarded(ErrorSink(), [this, &paths] { AddMissionFiles(paths); }); });
}

void TfrmMisList::AddMissionsClick()
{
    if (Adding())
        return;
    AddMissionFiles({}); // says so now when the directory takes no file
    const std::vector<std::string> paths = ChooseFilesToAdd(this, addFolder_);
    if (!paths.empty())
        AddMissionFiles(paths);
}

void TfrmMisList::AddMissionFiles(const std::vector<std::string>& paths)
{
    if (Adding())
        return;
    const std::string folder = JoinMissionPath(MissionPath, {});
    CheckAddTarget(folder);
    if (paths.empty())
        return;
    setEnabled(false);
    adder_->Start(paths, folder, [this](const TAddResult& result, const std::string& error) {
        Guarded(ErrorSink(), [&] { AdditionDone(result, error); });
    });
}

void TfrmMisList::AdditionDone(const TAddResult& result, const std::string& error)
{
    setEnabled(true);
    if (!error.empty())
        throw std::runtime_error{error};
    if (result.Added.empty()) {
        ShowAdditionReport(result);
        return;
    }
    RequestRefresh(TRefreshReason::Player,
                   [this, result](bool) { Guarded(ErrorSink(), [&] { ShowAdditionReport(result); }); });
}

void TfrmMisList::ShowAdditionReport(const TAddResult& result)
{
    // The first added file the list shows is selected, as a click would.
    const TMisListModel& shown = MisTable();
    const std::size_t rows = std::min(static_cast<std::size_t>(std::max(MisCount, 0)), shown.size());
    const TAddedRows placed =
        LocateAdded(result.Added, rows, [&shown](std::size_t row) { return shown[row].FileName; });
    const int first = placed.First;
    const std::vector<std::string>& hidden = placed.Hidden;
    // Through the click's own work: the quiet update that follows the new
    // files keeps the file the click names.
    if (first >= 0)
        ClickRow(first);
    const TAddReport report = ReportAddition(result, hidden);
    if (report.Needed)
        addPrompts_->Report(this, QString::fromUtf8(report.Summary), QString::fromUtf8(report.Details), report.Warning);
}

void TfrmMisList::ShowContextMenu(QPoint globalPos, bool onRow)
{
    menu_->Exec(globalPos, onRow);
}

void TfrmMisList::contextMenuEvent(QContextMenuEvent* event)
{
    // With no files the label stands where the grid was: its area, and the
    // keyboard anywhere in the window, get the menu of empty space.
    const bool keyboard = event->reason() != QContextMenuEvent::Mouse;
    if (sgrdMisList->isHidden() && (keyboard || sgrdMisList->geometry().contains(event->pos()))) {
        event->accept();
        Guarded(ErrorSink(), [&] {
            ShowContextMenu(keyboard ? mapToGlobal(lblMFileNotFound->geometry().center()) : event->globalPos(), false);
        });
        return;
    }
    TForm::contextMenuEvent(event);
}

void TfrmMisList::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey =
        event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && sgrdMisList->isHidden()) {
        event->accept();
        Guarded(ErrorSink(), [this] { ShowContextMenu(mapToGlobal(lblMFileNotFound->geometry().center()), false); });
        return;
    }
    TForm::keyPressEvent(event);
}

std::string TfrmMisList::SelectedPath() const
{
    if (MisCount < 1 || SelIndex < 0 || SelIndex >= MisCount)
        return {};
    return JoinMissionPath(MissionPath, std::string{MisTable()[static_cast<std::size_t>(SelIndex)].FileName});
}

void TfrmMisList::OpenContainingFolder()
{
    const std::string path = SelectedPath();
    if (!path.empty())
        ui::OpenContainingFolder(path);
}

void TfrmMisList::CopyPath()
{
    const std::string path = SelectedPath();
    if (!path.empty())
        CopyPathToClipboard(path);
}

void TfrmMisList::SortByKey()
{
    // Where the Menu key opens the context menu: by the highlighted row.
    QPoint at = mapToGlobal(lblMFileNotFound->geometry().center());
    if (!sgrdMisList->isHidden()) {
        const int row = sgrdMisList->CurrentRow();
        at = sgrdMisList->viewport()->mapToGlobal(QPoint{0, 0});
        if (row >= 0 && row < sgrdMisList->model()->rowCount()) {
            const QModelIndex title = sgrdMisList->model()->index(row, 1);
            sgrdMisList->scrollTo(title);
            at = sgrdMisList->viewport()->mapToGlobal(sgrdMisList->visualRect(title).bottomLeft());
        }
    }
    menu_->ExecSortBy(at);
}

void TfrmMisList::RefreshClick()
{
    sgrdMisList_SetInfo();
}

void TfrmMisList::ClickRow(int row)
{
    sgrdMisList->SelectRow(row);
    sgrdMisList->scrollTo(sgrdMisList->model()->index(row, 0));
    sgrdMisListClick();
}

bool TfrmMisList::ClickHighlightedRow()
{
    if (sgrdMisList->isHidden() || MisCount < 1)
        return false;
    const int row = sgrdMisList->CurrentRow();
    if (row < 0 || row >= MisCount)
        return false;
    if (row != SelIndex)
        ClickRow(row);
    return true;
}

void TfrmMisList::SelectListed(const std::string& fileName)
{
    for (int row = 0; row < MisCount; ++row) {
        if (MisTable()[static_cast<std::size_t>(row)].FileName == fileName) {
            Guarded(ErrorSink(), [this, row] { ClickRow(row); });
            return;
        }
    }
}

void TfrmMisList::RenameClick()
{
    if (!ClickHighlightedRow())
        return;
    const std::string oldName{MisTable()[static_cast<std::size_t>(SelIndex)].FileName};
    const std::optional<std::string> newName = AskAndRename(this, JoinMissionPath(MissionPath, {}), oldName);
    if (!newName)
        return;
    const TMisListModel& shown = MisTable();
    const std::size_t entry = shown.EntryIndex(static_cast<std::size_t>(SelIndex));
    if (ShowEditedList(
            [&] { return ListRenamed(shown.Store(), shown.Order(), refresh_->ShownOrder(), entry, *newName); }))
        return;
    RequestRefresh(TRefreshReason::Player, [this, name = *newName](bool) { SelectListed(name); });
}

void TfrmMisList::TrashClick()
{
    if (!ClickHighlightedRow())
        return;
    const int place = SelIndex;
    if (!TrashOrDelete(this, SelectedPath()))
        return;
    // The row now at the same place, or the new last one.
    const TMisListModel& shown = MisTable();
    const std::size_t entry = shown.EntryIndex(static_cast<std::size_t>(place));
    if (ShowEditedList([&] {
            TEditedList edited = ListWithout(shown.Store(), shown.Order(), entry);
            edited.Row = std::min(place, static_cast<int>(edited.Entries.size()) - 1);
            return edited;
        }))
        return;
    RequestRefresh(TRefreshReason::Player, [this, place](bool) {
        if (MisCount > 0 && !sgrdMisList->isHidden())
            Guarded(ErrorSink(), [this, place] { ClickRow(std::min(place, MisCount - 1)); });
    });
}

bool TfrmMisList::ShowEditedList(const std::function<TEditedList()>& edit)
{
    // A scan that runs would bring the list as it was: the folder is read
    // again instead, as the player asked it.
    if (refresh_->ScanRunning())
        return false;
    TEditedList edited;
    try {
        edited = edit();
    } catch (const std::exception&) {
        // (Out of memory.) The file is renamed or gone already: a new read
        // of the folder shows it so.
        return false;
    }
    // The list the new read would show, shown as that read's outcome is,
    // then the row selected as the read's end selects it.
    MisCount = static_cast<int>(edited.Entries.size());
    if (MisCount < 1) {
        ShowNotFound();
        return true;
    }
    sgrdMisList->SetRows(std::move(edited.Entries), std::move(edited.Order));
    Guarded(ErrorSink(), [this, row = edited.Row] { ClickRow(row); });
    return true;
}

void TfrmMisList::SetTabOrder()
{
    const std::array<QWidget*, 7> order{sgrdMisList,   btnExit,          btnAbout,         memBriefing,
                                        bbtnCngMisDir, bbtnStartMission, bbtnMisFileFilter};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// ---- the creation sequence and the refresh ---------------------------------

void TfrmMisList::FormCreate()
{
    const std::string exeDir = platform::ExtractFilePath(platform::ProgramPath());
    MissionPath = ReadMissionPath(FirstRunMissionPath());
    SetSortOrder(SortKeyNamed(ReadSortOrderName()).value_or(TSortKey::FileName));
    ExeDir = exeDir;
    MediaDir = platform::ProgramDataDir() + MediaFolder + platform::PathDelim;
    FileType = FileTypeMission;
    // The reader object (Mission) and the empty pictures are members.
    LoadPictures();
    // The place comes before the first refresh, which now ends after the
    // window has appeared: a refresh that fails no longer leaves the window
    // in the screen's corner.
    const QPoint place = ScreenPlace(this, QSize{MainWindowWidth, MainWindowHeight});
    X = place.x();
    Y = place.y();
    // FormPaint's rule: whenever the window is moved, resized or painted
    // away from X, Y at 800 x 600, it (and the five buttons) goes back.
    hold_->HoldAt(QRect{X, Y, MainWindowWidth, MainWindowHeight});
    // The first refresh starts once the window has painted (paintEvent), so
    // the window appears as fast with any number of files; a window that is
    // not painted (started minimised, say) gets its list a moment later.
    refresh_->AwaitFirstRefresh(FirstRefreshLatestMs);
}

void TfrmMisList::LoadPictures()
{
    // The grid draws its pictures as they are: only button pictures have a
    // transparent key colour, and a player's own picture may use its corner
    // colour anywhere.
    const std::string& media = MediaDir;
    for (std::size_t i = 0; i < TimeIconFiles.size(); ++i) {
        TimeIcons[i] = LoadBitmapPicture(media + TimeIconFiles[i]);
        gridPictures_.Time[i] = QPixmap::fromImage(TimeIcons[i]);
    }
    for (std::size_t i = 0; i < SideIconFiles.size(); ++i) {
        SideIcons[i] = LoadBitmapPicture(media + SideIconFiles[i]);
        gridPictures_.Side[i] = QPixmap::fromImage(SideIcons[i]);
    }
    sgrdMisList->viewport()->update();
}

void TfrmMisList::sgrdMisList_SetInfo()
{
    RequestRefresh(TRefreshReason::Player);
}

bool TfrmMisList::Refreshing() const noexcept
{
    return refresh_->Refreshing();
}

void TfrmMisList::StartPendingRefresh()
{
    refresh_->StartPendingRefresh();
}

TScanInputs TfrmMisList::ScanInputs() const
{
    return TScanInputs{JoinMissionPath(MissionPath, {}), FileType, Filter, &sgrdMisList->Model().Store()};
}

void TfrmMisList::RequestRefresh(TRefreshReason reason, std::function<void(bool)> done)
{
    refresh_->Request(reason, ScanInputs(), std::move(done));
}

void TfrmMisList::SetWaiting(bool waiting)
{
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        startWasEnabled_ = bbtnStartMission->isEnabled();
        bbtnStartMission->setEnabled(false);
        waitingActions_.clear();
        for (QAction* action : menu_->RowActions()) {
            if (action && action->isEnabled()) {
                waitingActions_.push_back(action);
                action->setEnabled(false);
            }
        }
        sgrdMisList->SetWaiting(true);
        return;
    }
    lblScanProgress->hide();
    sgrdMisList->SetWaiting(false);
    bbtnStartMission->setEnabled(startWasEnabled_);
    for (QAction* action : waitingActions_)
        action->setEnabled(true);
    waitingActions_.clear();
    QApplication::restoreOverrideCursor();
}

void TfrmMisList::ShowProgress(std::size_t read, std::size_t listed)
{
    lblScanProgress->setText(listed == 0 ? QStringLiteral("Listing files...")
                                         : QStringLiteral("%1 of %2 files read").arg(read).arg(listed));
    lblScanProgress->show();
    lblScanProgress->raise();
}

void TfrmMisList::ScanArrived(const TScanArrival& arrival)
{
    bool ok = true;
    try {
        ApplyScan(arrival, refresh_->TakeScanOutcome());
    } catch (const std::exception& error) {
        ok = false;
        ShowException(ErrorSink(), error);
    } catch (...) {
        ok = false;
        ShowErrorBox(ErrorSink(), QStringLiteral("Unknown error"));
    }
    emit RefreshFinished(ok);
    for (const auto& f : arrival.Done)
        f(ok);
}

void TfrmMisList::OpenArgument(const std::string& argument)
{
    const TArgumentTarget target = ArgumentTarget(argument);
    if (!target.Error.isEmpty()) {
        // Shown once the window is up.
        QTimer::singleShot(0, this, [this, message = target.Error] { ShowErrorBox(ErrorSink(), message); });
        return;
    }
    MissionPath = target.Folder;
    if (!target.Kind)
        return;
    FileType = *target.Kind;
    emit FileKindChosen(FileType);
    RequestRefresh(TRefreshReason::StartUp, [this, name = target.FileName](bool) { SelectListed(name); });
}

void TfrmMisList::SetSortOrder(TSortKey key)
{
    menu_->CheckOrder(key);
    refresh_->SetOrder(key);
}

bool TfrmMisList::Sorting() const noexcept
{
    return refresh_->Sorting();
}

void TfrmMisList::SortArrived()
{
    Guarded(ErrorSink(), [this] {
        TStoreOrder sorted = refresh_->TakeSortOutcome();
        const TMisListModel& model = sgrdMisList->Model();
        if (sorted.Store != model.SharedStore())
            return;
        const bool selected = SelIndex >= 0 && SelIndex < MisCount;
        const std::size_t entry = selected ? model.EntryIndex(static_cast<std::size_t>(SelIndex)) : 0;
        sgrdMisList->SetOrder(std::move(sorted.Order));
        refresh_->ShownInOrder(sorted.Key);
        // The file SelIndex named stays selected at its new row, as a click
        // there would select it.
        if (const std::optional<int> row = selected ? model.RowOfEntry(entry) : std::nullopt)
            ClickRow(*row);
    });
}

void TfrmMisList::ApplyScan(const TScanArrival& arrival, TSortedScan sorted)
{
    TStoredScan& outcome = sorted.Scan;
    // The folder is watched once the list is shown (while the kernel adds a
    // watch of the attributes of a folder's files, every open of a file in
    // it, the briefing's here, waits) and before any box, which would leave
    // the changes made while it is open unseen.
    const bool watch = !outcome.Cancelled;
    std::optional<std::vector<std::string>> watched = watch ? TRefresh::WatchedNames(outcome) : std::nullopt;
    const auto watchFolder = [&] {
        if (watch)
            refresh_->Watch(arrival.Folder, std::move(watched));
    };
    // The store stays in the listing's order, which every order sorts from
    // (so equal keys stay in file-name order); the rows follow the order the
    // scan's thread made.
    std::vector<uint32_t>& order = sorted.Order;
    if (arrival.Reason == TRefreshReason::Quiet) {
        ApplyQuietScan(std::move(outcome), std::move(order), sorted.Key);
        watchFolder();
        return;
    }
    // One box for the whole refresh: the files the scan could not read, and
    // whatever ended the refresh after the scan, in the order they happened.
    const TScanReport report = ReportScanFailures(arrival.Folder, outcome.Failures);
    try {
        ShowCatalogue(arrival.Kind, std::move(outcome.Entries), std::move(order), sorted.Key);
    } catch (const std::exception& error) {
        watchFolder();
        if (report.Summary.empty())
            throw;
        throw EDetailedError{report.Summary + ".\n\n" + error.what(), report.Details};
    } catch (...) {
        watchFolder();
        throw;
    }
    watchFolder();
    if (!report.Summary.empty())
        ShowErrorBox(ErrorSink(), QString::fromUtf8(report.Summary), QString::fromUtf8(report.Details));
}

// The not-found state: no list, nothing to start, the details empty; the
// briefing stays as it was. The route window follows the details panel.
void TfrmMisList::ShowNotFound()
{
    sgrdMisList->hide();
    bbtnStartMission->setEnabled(false);
    menu_->Start->setEnabled(false);
    lblMFileNotFound->show();
    details_->Clear();
    shownPath_.clear();
    emit MissionShown(shownPath_);
}

void TfrmMisList::ShowCatalogue(TFileKind kind, TMisStore entries, std::vector<uint32_t> order, TSortKey key)
{
    const bool video = kind == TFileKind::Video;
    ButtonGlyph = LoadBitmapPicture(MediaDir + (video ? VideoGlyphFile : MissionGlyphFile));
    bbtnStartMission->SetGlyph(ButtonGlyph);
    bbtnStartMission->setText(QString::fromLatin1(video ? PlayVideoCaption : StartMissionCaption));
    bbtnMisFileFilter->setText(QString::fromLatin1(video ? VideoFilterCaption : MissionFilterCaption));
    menu_->Start->setText(bbtnStartMission->text());
    const int count = static_cast<int>(entries.size());
    MisCount = count;

    if (count < 1) {
        ShowNotFound();
        return;
    }

    lblMFileNotFound->hide();
    sgrdMisList->show();
    sgrdMisList->SetRows(std::move(entries), std::move(order));
    refresh_->ShownInOrder(key);
    bbtnStartMission->setEnabled(true);
    menu_->Start->setEnabled(true);
    // Start must act on an entry this scan filled.
    if (SelIndex >= MisCount)
        SelIndex = std::max(sgrdMisList->CurrentRow(), 0);
    const std::optional<TMisView> selected = sgrdMisList->Model().EntryAt(SelIndex);
    selectedName_ = selected ? std::string{selected->FileName} : std::string{};
    selectedStamp_ = SelectedStamp();
    SetLabels(0);
    SetBriefingTxt(0);
}

const TMisListModel& TfrmMisList::MisTable() const noexcept
{
    return sgrdMisList->Model();
}

void TfrmMisList::SetLabels(int i)
{
    const std::optional<TMisView> shown = sgrdMisList->Model().EntryAt(i);
    if (!shown)
        return;
    details_->Show(*shown);
    shownPath_ = JoinMissionPath(MissionPath, std::string{shown->FileName});
    emit MissionShown(shownPath_);
}

void TfrmMisList::SetBriefingTxt(int i)
{
    const std::optional<TMisView> entry = sgrdMisList->Model().EntryAt(i);
    if (!entry)
        return;
    {
        TBusyCursor busy;
        Mission.Load(JoinMissionPath(MissionPath, std::string{entry->FileName}));
    }
    memBriefing->setPlainText(QString::fromUtf8(BriefingText(Mission.Briefing)));
}

// ---- event handlers ----------------------------------------------------------

void TfrmMisList::sgrdMisListClick()
{
    SelIndex = sgrdMisList->CurrentRow();
    const std::optional<TMisView> entry = sgrdMisList->Model().EntryAt(SelIndex);
    selectedName_ = entry ? std::string{entry->FileName} : std::string{};
    selectedStamp_ = SelectedStamp();
    SetLabels(SelIndex);
    SetBriefingTxt(SelIndex);
}

// ---- the quiet update --------------------------------------------------------

bool TfrmMisList::WatchPending() const
{
    return refresh_->WatchPending();
}

bool TfrmMisList::QuietUpdateHeld() const
{
    // Filter Setting, a category dialog, the directory dialog, the error box
    // and the questions all block the window; About does not.
    return QGuiApplication::modalWindow() != nullptr || QApplication::activePopupWidget() != nullptr || !isEnabled();
}

std::string TfrmMisList::SelectedStamp() const
{
    if (selectedName_.empty())
        return {};
    struct stat st {};
    if (::stat(JoinMissionPath(MissionPath, selectedName_).c_str(), &st) != 0)
        return {};
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
}

void TfrmMisList::ApplyQuietScan(TStoredScan outcome, std::vector<uint32_t> order, TSortKey key) noexcept
{
    try {
        const int count = static_cast<int>(outcome.Entries.size());
        const int oldPlace = SelIndex;
        int found = -1;
        for (int row = 0; row < count; ++row) {
            const auto r = static_cast<std::size_t>(row);
            if (outcome.Entries[order.empty() ? r : order[r]].FileName == selectedName_) {
                found = row;
                break;
            }
        }
        const bool wasListed = !sgrdMisList->isHidden();
        const bool unchanged = found >= 0 && wasListed && !selectedStamp_.empty() && SelectedStamp() == selectedStamp_;
        MisCount = count;
        if (count < 1) {
            ShowNotFound();
            selectedName_.clear();
            selectedStamp_.clear();
            return;
        }
        QScrollBar* bar = sgrdMisList->verticalScrollBar();
        const int scroll = bar->value();
        lblMFileNotFound->hide();
        sgrdMisList->show();
        sgrdMisList->SetRows(std::move(outcome.Entries), std::move(order));
        refresh_->ShownInOrder(key);
        bbtnStartMission->setEnabled(true);
        menu_->Start->setEnabled(true);
        if (unchanged) {
            SelIndex = found;
            sgrdMisList->SelectRow(found);
            bar->setValue(scroll);
            const QRect cell = sgrdMisList->visualRect(sgrdMisList->model()->index(found, 0));
            if (!sgrdMisList->viewport()->rect().contains(cell))
                sgrdMisList->scrollTo(sgrdMisList->model()->index(found, 0));
            return;
        }
        // The selected file changed or went: its row, or the one now at its
        // place, is shown as a click shows it.
        const int row = found >= 0 ? found : std::clamp(oldPlace, 0, count - 1);
        sgrdMisList->SelectRow(row);
        bar->setValue(scroll);
        sgrdMisList->scrollTo(sgrdMisList->model()->index(row, 0));
        sgrdMisListClick();
    } catch (...) {
        // A briefing that cannot be read now is left as it was; the next
        // explicit refresh or click reports it.
    }
}

void TfrmMisList::StartSelected()
{
    // While a scan runs the list is not there yet.
    if (refresh_->Waiting())
        return;
    const std::optional<TMisView> entry = sgrdMisList->Model().EntryAt(SelIndex);
    if (!entry)
        return;
    shellOpener_->Open(JoinMissionPath(MissionPath, std::string{entry->FileName}));
}

void TfrmMisList::sgrdMisListDblClick()
{
    StartSelected();
}

void TfrmMisList::bbtnStartMissionClick()
{
    StartSelected();
}

// The dialogs are opened where the windows are wired: ui/Forms.cpp.
void TfrmMisList::bbtnMisFileFilterClick()
{
    emit FilterRequested();
}

void TfrmMisList::bbtnCngMisDirClick()
{
    emit DirectoryRequested(MissionPath);
}

void TfrmMisList::btnAboutClick()
{
    emit AboutRequested();
}

void TfrmMisList::ChangeMissionPath(const std::string& folder, std::function<void(bool)> done)
{
    MissionPath = folder + platform::PathDelim;
    RequestRefresh(TRefreshReason::Player, std::move(done));
}

void TfrmMisList::btnExitClick()
{
    WriteMissionPath(MissionPath);
    // The default order needs no line of its own; a stored one is replaced.
    if (SortOrder() != TSortKey::FileName || !ReadSortOrderName().empty())
        WriteSortOrderName(SortOrderOf(SortOrder()).Name);
    close();
}

// ---- the first refresh ---------------------------------------------------------

void TfrmMisList::paintEvent(QPaintEvent* event)
{
    TForm::paintEvent(event);
    if (refresh_->State() == TRefreshState::FirstRefresh) {
        // After this paint has reached the screen.
        QMetaObject::invokeMethod(this, &TfrmMisList::StartPendingRefresh, Qt::QueuedConnection);
    }
}

} // namespace kmfm::ui
