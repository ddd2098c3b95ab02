#include "ui/UMisList.h"

#include "adding/AddReport.h"
#include "app/FileActions.h"
#include "app/Settings.h"
#include "app/ShellLauncher.h"
#include "app/SortSetting.h"
#include "app/Trash.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListEdit.h"
#include "catalogue/ScanReport.h"
#include "mission/Briefing.h"
#include "mission/CodeTables.h"
#include "mission/Text1252.h"
#include "platform/DataDirs.h"
#include "platform/Errors.h"
#include "platform/NewFile.h"
#include "platform/ProgramPath.h"
#include "platform/ShowInFolder.h"
#include "ui/BackgroundScan.h"
#include "ui/BackgroundSort.h"
#include "ui/FolderWatch.h"
#include "ui/MissionAdder.h"
#include "widgets/Accessibility.h"
#include "widgets/Controls.h"
#include "widgets/ElidedText.h"
#include "widgets/ErrorBox.h"
#include "widgets/FileQuestions.h"
#include "widgets/Pictures.h"
#include "widgets/TBitBtn.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace kmfm::ui {

namespace {

const QColor Silver{192, 192, 192};
constexpr const char* MediaFolder = "Media";
constexpr const char* ValuePlaceholder = "__";
constexpr const char* FlightTimeSuffix = " minutes (Approx.)";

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
// How long a scan runs before its progress is shown, and how often then.
constexpr int ProgressDelayMs = 500;
constexpr int ProgressIntervalMs = 100;

// A load blocks the window: show the busy pointer meanwhile.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

QString FromFile1252(std::string_view bytes)
{
    return QString::fromUtf8(Win1252ToUtf8(bytes));
}

QString FromListing(std::string_view name)
{
    return QFile::decodeName(QByteArray{name.data(), static_cast<qsizetype>(name.size())});
}

QLabel* NewCaption(QWidget* parent, const char* name, const char* caption, QPoint at, Qt::Alignment align)
{
    QLabel* label = NewLabel(parent, name, QString::fromLatin1(caption), QRect{at, QSize{1, 1}});
    label->setFont(ArialFont(12, true));
    label->setAlignment(align | Qt::AlignTop);
    label->adjustSize();
    return label;
}

QLabel* NewValue(QWidget* parent, const char* name, QPoint at)
{
    QLabel* label = NewLabel(parent, name, QString::fromLatin1(ValuePlaceholder), QRect{at, QSize{1, 1}});
    label->setFont(ArialFont(12, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // File names and titles come from downloads: a title "<h1>Strike" is
    // shown as it stands, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    return label;
}

// Values stay this far inside the details panel's frame.
constexpr int PanelInnerMargin = 4;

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
    if (waiting_)
        QApplication::restoreOverrideCursor();
    SetShellBusyWidget(nullptr);
    SetShellOwner(nullptr);
}

void TfrmMisList::CreateControls()
{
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

    Bevel1 = NewBevel(this, "Bevel1", QRect{472, 316, 305, 205});
    Bevel1->setAccessibleName(QStringLiteral("Details"));
    CreateDetailsPanel();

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
    auto* action = new QAction{text, this};
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(shortcutOnGrid ? Qt::WidgetShortcut : Qt::WindowShortcut);
    }
    // An action reacts to its shortcut only while it is added to a widget.
    (shortcutOnGrid ? static_cast<QWidget*>(sgrdMisList) : this)->addAction(action);
    contextMenu_->Add(section, action);
    return action;
}

void TfrmMisList::CreateActions()
{
    contextMenu_ = new TGridMenu{this};
    actStart_ = AddMenuAction(TMenuSection::Start, QString::fromLatin1(StartMissionCaption));
    actStart_->setObjectName(QStringLiteral("actStart"));
    ConnectGuarded(actStart_, &QAction::triggered, this, &TfrmMisList::bbtnStartMissionClick);
    actShowRoute_ =
        AddMenuAction(TMenuSection::AfterStart, QStringLiteral("Show Route"), QKeySequence{Qt::CTRL | Qt::Key_R});
    actShowRoute_->setObjectName(QStringLiteral("actShowRoute"));
    ConnectGuarded(actShowRoute_, &QAction::triggered, this, [this] { emit RouteRequested(); });

    actOpenFolder_ = AddMenuAction(TMenuSection::Files, QStringLiteral("Open Containing Folder"));
    actOpenFolder_->setObjectName(QStringLiteral("actOpenFolder"));
    ConnectGuarded(actOpenFolder_, &QAction::triggered, this, &TfrmMisList::OpenContainingFolder);
    actCopyPath_ = AddMenuAction(TMenuSection::Files, QStringLiteral("Copy Path"));
    actCopyPath_->setObjectName(QStringLiteral("actCopyPath"));
    ConnectGuarded(actCopyPath_, &QAction::triggered, this, &TfrmMisList::CopyPath);
    actRename_ = AddMenuAction(TMenuSection::Files, QStringLiteral("Rename..."), QKeySequence{Qt::Key_F2}, true);
    actRename_->setObjectName(QStringLiteral("actRename"));
    ConnectGuarded(actRename_, &QAction::triggered, this, &TfrmMisList::RenameClick);
    actTrash_ = AddMenuAction(TMenuSection::Files, QStringLiteral("Move to Trash"), QKeySequence{Qt::Key_Delete}, true);
    actTrash_->setObjectName(QStringLiteral("actTrash"));
    ConnectGuarded(actTrash_, &QAction::triggered, this, &TfrmMisList::TrashClick);

    actRefresh_ = AddMenuAction(TMenuSection::Listing, QStringLiteral("Refresh"), QKeySequence{Qt::Key_F5});
    actRefresh_->setObjectName(QStringLiteral("actRefresh"));
    ConnectGuarded(actRefresh_, &QAction::triggered, this, &TfrmMisList::RefreshClick);

    mnuSortBy_ = new QMenu{QStringLiteral("Sort By"), this};
    mnuSortBy_->setObjectName(QStringLiteral("mnuSortBy"));
    sortOrders_ = new QActionGroup{mnuSortBy_};
    for (const TSortOrder& order : SortOrders) {
        QAction* choice = mnuSortBy_->addAction(QString::fromLatin1(order.Caption));
        choice->setCheckable(true);
        choice->setChecked(order.Key == sortKey_);
        sortOrders_->addAction(choice);
        const TSortKey key = order.Key;
        ConnectGuarded(choice, &QAction::triggered, this, [this, key] { SetSortOrder(key); });
    }
    QAction* sortBy = mnuSortBy_->menuAction();
    sortBy->setObjectName(QStringLiteral("actSortBy"));
    // Ctrl+S is taken on many desktops for "save"; with Shift it is free
    // here and in the other windows.
    sortBy->setShortcut(QKeySequence{Qt::CTRL | Qt::SHIFT | Qt::Key_S});
    sortBy->setShortcutContext(Qt::WindowShortcut);
    addAction(sortBy);
    ConnectGuarded(sortBy, &QAction::triggered, this, &TfrmMisList::SortByKey);
    contextMenu_->Add(TMenuSection::Listing, sortBy);

    actAddMissions_ = AddMenuAction(TMenuSection::Features, QString::fromLatin1(AddMissionsCaption),
                                    QKeySequence{Qt::CTRL | Qt::Key_O});
    actAddMissions_->setObjectName(QStringLiteral("actAddMissions"));
    ConnectGuarded(actAddMissions_, &QAction::triggered, this, &TfrmMisList::AddMissionsClick);
    adder_ = new TMissionAdder{this, *addPrompts_};
    setAcceptDrops(true);
}

// ---- adding missions ---------------------------------------------------------

namespace {

// The paths of a drop, when every one of its addresses is a local file.
std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

} // namespace

namespace {

// True when folder is base or lies inside it, links resolved.
bool InsideFolder(const std::string& folder, const std::string& base)
{
    std::error_code error;
    const std::filesystem::path inner = std::filesystem::weakly_canonical(folder, error);
    const std::filesystem::path outer = std::filesystem::weakly_canonical(base, error);
    if (error || outer.empty())
        return false;
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end() && !o->empty(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return true;
}

} // namespace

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
    if (addFolder_.isEmpty())
        addFolder_ = QDir::homePath();
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Add Missions"), addFolder_,
        QStringLiteral("Missions, recordings and archives (*.mis *.trk *.zip *.7z *.rar *.tar *.tgz *.tar.gz *.tbz2 "
                       "*.tar.bz2 *.txz *.tar.xz *.tzst *.tar.zst);;All files (*)"));
    if (chosen.isEmpty())
        return;
    addFolder_ = QFileInfo{chosen.first()}.absolutePath();
    std::vector<std::string> paths;
    for (const QString& file : chosen)
        paths.push_back(QFile::encodeName(file).toStdString());
    AddMissionFiles(paths);
}

void TfrmMisList::AddMissionFiles(const std::vector<std::string>& paths)
{
    if (Adding())
        return;
    const std::string folder = JoinMissionPath(MissionPath, {});
    // An installed program never writes under its prefix, also where root could.
    if (platform::ProgramLayout() == platform::TLayout::Installed && InsideFolder(folder, platform::ProgramDataDir()))
        throw std::runtime_error{"The mission directory " + folder +
                                 " is the installed program's own folder, so no mission can be added to it. Choose "
                                 "another directory with Change Mission Directory..."};
    try {
        platform::CheckFolderWritable(folder);
    } catch (const platform::EInOutError& e) {
        throw std::runtime_error{"The mission directory " + folder + " cannot be written (" + e.Reason() +
                                 "), so no mission can be added to it. Choose another directory with "
                                 "Change Mission Directory..., or copy the missions there yourself"};
    }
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
    contextMenu_->Exec(this, globalPos, onRow);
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
        platform::ShowInFolder(path);
}

void TfrmMisList::CopyPath()
{
    const std::string path = SelectedPath();
    if (path.empty())
        return;
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    auto* clip = new QMimeData;
    clip->setUrls({QUrl::fromLocalFile(file)});
    clip->setText(file);
    QGuiApplication::clipboard()->setMimeData(clip);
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
    mnuSortBy_->exec(at);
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

void TfrmMisList::RenameClick()
{
    if (!ClickHighlightedRow())
        return;
    const std::string oldName{MisTable()[static_cast<std::size_t>(SelIndex)].FileName};
    const std::string oldBase = NameWithoutExtension(oldName);
    const QString shownBase = FromListing(oldBase);
    const std::string folder = JoinMissionPath(MissionPath, {});
    std::string newName = oldName;
    const bool renamed = AskNewName(this, FromListing(oldName), shownBase, FromListing(ExtensionOf(oldName)),
                                    [&](const QString& typed) -> std::optional<QString> {
                                        // Bytes that are not UTF-8 are shown with stand-ins: a name
                                        // the player left as it was keeps its own bytes.
                                        const std::string base =
                                            typed == shownBase ? oldBase : QFile::encodeName(typed).toStdString();
                                        try {
                                            newName = RenameKeepingExtension(folder, oldName, base);
                                        } catch (const std::exception& refusal) {
                                            return QString::fromUtf8(refusal.what()) + QLatin1Char('.');
                                        }
                                        return std::nullopt;
                                    });
    if (!renamed)
        return;
    if (newName == oldName)
        return;
    const TMisListModel& shown = MisTable();
    const std::size_t entry = shown.EntryIndex(static_cast<std::size_t>(SelIndex));
    if (ShowEditedList([&] { return ListRenamed(shown.Store(), shown.Order(), shownKey_, entry, newName); }))
        return;
    RequestRefresh(TRefreshReason::Player, [this, newName](bool) {
        for (int row = 0; row < MisCount; ++row) {
            if (MisTable()[static_cast<std::size_t>(row)].FileName == newName) {
                Guarded(ErrorSink(), [this, row] { ClickRow(row); });
                return;
            }
        }
    });
}

void TfrmMisList::TrashClick()
{
    if (!ClickHighlightedRow())
        return;
    const int place = SelIndex;
    const std::string path = SelectedPath();
    if (!MoveToTrash(path)) {
        if (!AskDeletePermanently(this, QFile::decodeName(QByteArray::fromStdString(path))))
            return;
        DeletePermanently(path);
    }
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
    if (scan_ && scan_->Running())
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

void TfrmMisList::CreateDetailsPanel()
{
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment left = Qt::AlignLeft;
    NewCaption(this, "Label2", "Filename:", {499, 328}, right);
    NewCaption(this, "Label3", "Mission Title:", {479, 348}, right);
    NewCaption(this, "Label4", "Side:", {533, 388}, right);
    NewCaption(this, "Label5", "Mission Class:", {478, 408}, right);
    NewCaption(this, "Label6", "Wing Size:", {502, 428}, right);
    NewCaption(this, "Label7", "Weather:", {508, 448}, left);
    NewCaption(this, "Label8", "Start Time:", {498, 468}, right);
    NewCaption(this, "Label9", "Flight Time:", {496, 488}, left);

    lblFileName = NewValue(this, "lblFileName", {560, 328});
    lblMisName = NewValue(this, "lblMisName", {560, 348});
    lblMisName->setGeometry(560, 348, 209, 33);
    lblMisName->setWordWrap(true);
    lblSide = NewValue(this, "lblSide", {568, 388});
    lblMisClass = NewValue(this, "lblMisClass", {568, 408});
    lblWingSize = NewValue(this, "lblWingSize", {568, 428});
    lblWeather = NewValue(this, "lblWeather", {568, 448});
    lblStartTime = NewValue(this, "lblStartTime", {568, 468});
    lblFTime = NewValue(this, "lblFTime", {568, 488});
}

void TfrmMisList::SetValue(QLabel* label, const QString& text)
{
    // A value sizes itself to its text, up to the panel's frame.
    const int room = Bevel1->geometry().right() - Bevel1->frameWidth() - PanelInnerMargin - label->x() + 1;
    ShowValue(label, text, room);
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
    firstRefreshPending_ = true;
    QTimer::singleShot(FirstRefreshLatestMs, this, &TfrmMisList::StartPendingRefresh);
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
    return firstRefreshPending_ || (scan_ && scan_->Running());
}

void TfrmMisList::StartPendingRefresh()
{
    if (firstRefreshPending_)
        RequestRefresh(TRefreshReason::StartUp);
}

void TfrmMisList::RequestRefresh(TRefreshReason reason, std::function<void(bool)> done)
{
    firstRefreshPending_ = false;
    if (done)
        scanDone_.push_back(std::move(done));
    if (scan_ && scan_->Running()) {
        // A quiet update waits for the scan that runs; the player's refresh
        // replaces a start-up or quiet one (its inputs may have changed); a
        // second request of the player's starts again with the newest inputs.
        if (reason == TRefreshReason::Quiet) {
            quietAfterScan_ = true;
            return;
        }
    }
    scanReason_ = reason;
    StartScan();
}

void TfrmMisList::StartScan()
{
    if (!scan_) {
        scan_ = new TBackgroundScan{this};
        connect(scan_, &TBackgroundScan::Finished, this, &TfrmMisList::ScanFinished);
    }
    // The inputs as they are now: the dialogs may change them meanwhile.
    scanFolder_ = JoinMissionPath(MissionPath, {});
    scanKind_ = FileType;
    // The list on show stays until the scan is done; the new one shares with
    // it the texts that did not change.
    scan_->Start(scanFolder_, scanKind_, Filter, sortKey_, DefaultScanThreads(), &sgrdMisList->Model().Store());
    // A quiet update keeps the window as it is while it scans. The list that
    // a refresh the player waits for replaces needs no other order: the scan
    // sorts the new one.
    if (scanReason_ != TRefreshReason::Quiet) {
        if (sort_)
            sort_->Cancel();
        SetWaiting(true);
    }
    emit RefreshStarted();
}

void TfrmMisList::SetWaiting(bool waiting)
{
    if (waiting == waiting_)
        return;
    waiting_ = waiting;
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        startWasEnabled_ = bbtnStartMission->isEnabled();
        bbtnStartMission->setEnabled(false);
        waitingActions_.clear();
        for (QAction* action : {actStart_, actOpenFolder_, actCopyPath_, actRename_, actTrash_}) {
            if (action && action->isEnabled()) {
                waitingActions_.push_back(action);
                action->setEnabled(false);
            }
        }
        sgrdMisList->SetWaiting(true);
        if (!progress_) {
            progress_ = new QTimer{this};
            connect(progress_, &QTimer::timeout, this, &TfrmMisList::ShowProgress);
        }
        progress_->start(ProgressDelayMs);
        return;
    }
    progress_->stop();
    lblScanProgress->hide();
    sgrdMisList->SetWaiting(false);
    bbtnStartMission->setEnabled(startWasEnabled_);
    for (QAction* action : waitingActions_)
        action->setEnabled(true);
    waitingActions_.clear();
    QApplication::restoreOverrideCursor();
}

void TfrmMisList::ShowProgress()
{
    progress_->setInterval(ProgressIntervalMs);
    // Only a scan the list waits for tells its progress: a quiet one running
    // beside a sort of the list keeps quiet.
    if (!WaitedScanRunning())
        return;
    const std::size_t listed = scan_->Listed();
    lblScanProgress->setText(listed == 0 ? QStringLiteral("Listing files...")
                                         : QStringLiteral("%1 of %2 files read").arg(scan_->Read()).arg(listed));
    lblScanProgress->show();
    lblScanProgress->raise();
}

bool TfrmMisList::WaitedScanRunning() const noexcept
{
    return scan_ && scan_->Running() && scanReason_ != TRefreshReason::Quiet;
}

void TfrmMisList::ScanFinished()
{
    std::vector<std::function<void(bool)>> done;
    done.swap(scanDone_);
    // The list a sort was for is replaced now, or sorted again below.
    if (sort_)
        sort_->Cancel();
    SetWaiting(false);
    bool ok = true;
    try {
        ApplyScan(scan_->TakeOutcome());
    } catch (const std::exception& error) {
        ok = false;
        ShowException(ErrorSink(), error);
    } catch (...) {
        ok = false;
        ShowErrorBox(ErrorSink(), QStringLiteral("Unknown error"));
    }
    emit RefreshFinished(ok);
    for (const auto& f : done)
        f(ok);
    // The list shown is in the order chosen last unless the order was chosen
    // after the scan had sorted its rows, or the refresh failed and left the
    // list a cancelled sort was for.
    if (shownKey_ != sortKey_)
        SortShownList();
    if (quietAfterScan_ && !(scan_ && scan_->Running())) {
        quietAfterScan_ = false;
        RequestRefresh(TRefreshReason::Quiet);
    }
}

void TfrmMisList::OpenArgument(const std::string& path)
{
    const auto later = [this](const QString& message) {
        QTimer::singleShot(0, this, [this, message] { ShowErrorBox(ErrorSink(), message); });
    };
    const QString argument = QFile::decodeName(QByteArray::fromStdString(path));
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        later(QStringLiteral("Cannot open \"%1\": %2").arg(argument, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    // Worked out on the bytes: a name that is not UTF-8 would not survive a
    // round trip through QString.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (S_ISDIR(st.st_mode)) {
        MissionPath = platform::ExcludeTrailingPathDelimiter(absolute.string()) + platform::PathDelim;
        return;
    }
    std::string suffix = absolute.extension().string();
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!S_ISREG(st.st_mode) && (suffix == ".mis" || suffix == ".trk")) {
        later(QStringLiteral("Cannot open \"%1\": it is not a regular file").arg(argument));
        return;
    }
    if (!S_ISREG(st.st_mode) || (suffix != ".mis" && suffix != ".trk")) {
        later(QStringLiteral("Cannot open \"%1\": it is not a mission (*.mis) or a recording (*.trk)").arg(argument));
        return;
    }
    MissionPath = absolute.parent_path().string() + platform::PathDelim;
    FileType = suffix == ".trk" ? FileTypeVideo : FileTypeMission;
    emit FileKindChosen(FileType);
    const std::string name = absolute.filename().string();
    RequestRefresh(TRefreshReason::StartUp, [this, name](bool) {
        for (int row = 0; row < MisCount; ++row) {
            if (MisTable()[static_cast<std::size_t>(row)].FileName == name) {
                Guarded(ErrorSink(), [this, row] { ClickRow(row); });
                return;
            }
        }
    });
}

void TfrmMisList::SetSortOrder(TSortKey key)
{
    sortKey_ = key;
    for (QAction* choice : sortOrders_->actions())
        choice->setChecked(choice->text() == QString::fromLatin1(SortOrderOf(key).Caption));
    if (scan_)
        scan_->SortBy(key);
    SortShownList();
}

bool TfrmMisList::Sorting() const noexcept
{
    return sort_ && sort_->Running();
}

void TfrmMisList::SortShownList()
{
    if (sort_)
        sort_->Cancel();
    // A list that waits for a scan's outcome is replaced by one in the
    // chosen order (and sorted after a scan that fails).
    if (WaitedScanRunning())
        return;
    if (MisCount < 1 || sgrdMisList->isHidden()) {
        // Nothing is shown: the next list comes in the order chosen.
        shownKey_ = sortKey_;
        SetWaiting(false);
        return;
    }
    if (!sort_) {
        sort_ = new TBackgroundSort{this};
        connect(sort_, &TBackgroundSort::Finished, this, &TfrmMisList::SortFinished);
    }
    sort_->Start(sgrdMisList->Model().SharedStore(), sortKey_);
    SetWaiting(true);
}

void TfrmMisList::SortFinished()
{
    // (A refresh the player waits for cancels the sort.)
    SetWaiting(false);
    Guarded(ErrorSink(), [this] {
        TStoreOrder sorted = sort_->TakeOutcome();
        const TMisListModel& model = sgrdMisList->Model();
        if (sorted.Store != model.SharedStore())
            return;
        const bool selected = SelIndex >= 0 && SelIndex < MisCount;
        const std::size_t entry = selected ? model.EntryIndex(static_cast<std::size_t>(SelIndex)) : 0;
        sgrdMisList->SetOrder(std::move(sorted.Order));
        shownKey_ = sorted.Key;
        // The file SelIndex named stays selected at its new row, as a click
        // there would select it.
        if (const std::optional<int> row = selected ? model.RowOfEntry(entry) : std::nullopt)
            ClickRow(*row);
    });
}

void TfrmMisList::ApplyScan(TSortedScan sorted)
{
    TStoredScan& outcome = sorted.Scan;
    // The folder is watched once the list is shown (while the kernel adds a
    // watch of the attributes of a folder's files, every open of a file in
    // it, the briefing's here, waits) and before any box, which would leave
    // the changes made while it is open unseen.
    const bool watch = !outcome.Cancelled;
    std::optional<std::vector<std::string>> watched = watch ? WatchedNames(outcome) : std::nullopt;
    const auto watchFolder = [&] {
        if (watch)
            WatchFolder(std::move(watched));
    };
    // The store stays in the listing's order, which every order sorts from
    // (so equal keys stay in file-name order); the rows follow the order the
    // scan's thread made.
    std::vector<uint32_t>& order = sorted.Order;
    if (scanReason_ == TRefreshReason::Quiet) {
        ApplyQuietScan(std::move(outcome), std::move(order), sorted.Key);
        watchFolder();
        return;
    }
    // One box for the whole refresh: the files the scan could not read, and
    // whatever ended the refresh after the scan, in the order they happened.
    const TScanReport report = ReportScanFailures(scanFolder_, outcome.Failures);
    try {
        ShowCatalogue(std::move(outcome.Entries), std::move(order), sorted.Key);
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
    actStart_->setEnabled(false);
    lblMFileNotFound->show();
    ShowWrapped(lblMisName, QString{});
    for (QLabel* value : {lblFileName, lblSide, lblMisClass, lblWingSize, lblWeather, lblStartTime, lblFTime})
        SetValue(value, QString{});
    shownPath_.clear();
    emit MissionShown(shownPath_);
}

void TfrmMisList::ShowCatalogue(TMisStore entries, std::vector<uint32_t> order, TSortKey key)
{
    const bool video = scanKind_ == TFileKind::Video;
    ButtonGlyph = LoadBitmapPicture(MediaDir + (video ? VideoGlyphFile : MissionGlyphFile));
    bbtnStartMission->SetGlyph(ButtonGlyph);
    bbtnStartMission->setText(QString::fromLatin1(video ? PlayVideoCaption : StartMissionCaption));
    bbtnMisFileFilter->setText(QString::fromLatin1(video ? VideoFilterCaption : MissionFilterCaption));
    actStart_->setText(bbtnStartMission->text());
    const int count = static_cast<int>(entries.size());
    MisCount = count;

    if (count < 1) {
        ShowNotFound();
        return;
    }

    lblMFileNotFound->hide();
    sgrdMisList->show();
    sgrdMisList->SetRows(std::move(entries), std::move(order));
    shownKey_ = key;
    bbtnStartMission->setEnabled(true);
    actStart_->setEnabled(true);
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
    const TMisView& entry = *shown;
    SetValue(lblFileName, FromListing(entry.FileName));
    ShowWrapped(lblMisName, FromFile1252(entry.MisName));
    SetValue(lblSide, QString::fromStdString(SideToStr(entry.Side)));
    SetValue(lblMisClass, FromFile1252(entry.MisClass));
    SetValue(lblWingSize, QString::number(entry.WingSize));
    SetValue(lblWeather, QString::fromStdString(WeatherToStr(entry.Cloudy)));
    SetValue(lblStartTime, QString::fromStdString(StartTimeToStr(entry.StartTime)));
    SetValue(lblFTime, QString::number(entry.FTime) + QString::fromLatin1(FlightTimeSuffix));
    shownPath_ = JoinMissionPath(MissionPath, std::string{entry.FileName});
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

namespace {
// How long the folder must stay still before the quiet update reads it, and
// how often a held one looks again whether it may run.
constexpr int QuietPeriodMs = 400;
constexpr int HeldRetryMs = 250;
// Watching every file costs one inotify watch each; a huge folder is
// watched as a folder only (new, removed and renamed files are still seen).
constexpr std::size_t MaxWatchedFiles = 2048;
} // namespace

std::optional<std::vector<std::string>> TfrmMisList::WatchedNames(const TStoredScan& outcome)
{
    if (outcome.Entries.size() + outcome.Failures.size() > MaxWatchedFiles)
        return std::nullopt;
    std::vector<std::string> names;
    // A file being written shows only as changes of its own; one that could
    // not be read yet is watched too, so its completion is seen.
    names.reserve(outcome.Entries.size() + outcome.Failures.size());
    for (const TMisView entry : outcome.Entries)
        names.emplace_back(entry.FileName);
    for (const TScanFailure& failure : outcome.Failures)
        names.push_back(failure.FileName);
    return names;
}

void TfrmMisList::WatchFolder(std::optional<std::vector<std::string>> names)
{
    if (!watch_) {
        try {
            watch_ = new TFolderWatch{this};
        } catch (const std::system_error&) {
            // No thread to be had: the folder goes unwatched, as one the
            // kernel cannot watch does; the next refresh tries again.
            return;
        }
        connect(watch_, &TFolderWatch::Changed, this, &TfrmMisList::FolderChanged);
        quiet_ = new QTimer{this};
        quiet_->setSingleShot(true);
        connect(quiet_, &QTimer::timeout, this, &TfrmMisList::QuietPeriodOver);
    }
    watch_->Watch(scanFolder_, std::move(names));
}

bool TfrmMisList::WatchPending() const
{
    return watch_ && watch_->Pending();
}

void TfrmMisList::FolderChanged()
{
    quiet_->start(QuietPeriodMs);
}

bool TfrmMisList::QuietUpdateHeld() const
{
    // Filter Setting, a category dialog, the directory dialog, the error box
    // and the questions all block the window; About does not.
    return QGuiApplication::modalWindow() != nullptr || QApplication::activePopupWidget() != nullptr || !isEnabled();
}

void TfrmMisList::QuietPeriodOver()
{
    if (QuietUpdateHeld()) {
        quiet_->start(HeldRetryMs);
        return;
    }
    RequestRefresh(TRefreshReason::Quiet);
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
        shownKey_ = key;
        bbtnStartMission->setEnabled(true);
        actStart_->setEnabled(true);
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
    if (waiting_)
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
    if (sortKey_ != TSortKey::FileName || !ReadSortOrderName().empty())
        WriteSortOrderName(SortOrderOf(sortKey_).Name);
    close();
}

// ---- the first refresh ---------------------------------------------------------

void TfrmMisList::paintEvent(QPaintEvent* event)
{
    TForm::paintEvent(event);
    if (firstRefreshPending_) {
        // After this paint has reached the screen.
        QMetaObject::invokeMethod(this, &TfrmMisList::StartPendingRefresh, Qt::QueuedConnection);
    }
}

} // namespace kmfm::ui
