#include "platform/Shell.h"

#include "platform/DesktopApps.h"
#include "platform/Spawn.h"
#include "platform/WinePrefix.h"
#include "platform/WineRegistry.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>
#include <set>

namespace kmfm::platform {

namespace {

// xdg-open's documented exit statuses.
constexpr int XdgOpenFileMissing = 2;
constexpr int XdgOpenToolMissing = 3;  // no method available for opening: generic desktops
constexpr int XdgOpenActionFailed = 4; // the desktop's own opener refused: no application for the type
// Without a full desktop, xdg-open runs the program it found in the
// foreground and passes on that program's failure as its own 4, possibly hours
// later. Its own lookup answers within a moment, so only an answer that comes
// this soon says that the desktop has no program; a later one belongs to the
// program, which has shown the player whatever it had to say.
constexpr int DefaultDesktopAnswerMs = 5000;
int& DesktopAnswerMs()
{
    static int milliseconds = DefaultDesktopAnswerMs;
    return milliseconds;
}
constexpr int XdgOpenNoReadPermission = 5;

TOpenFailedHook& OpenFailedHook()
{
    static TOpenFailedHook hook;
    return hook;
}

QPointer<QMessageBox>& OpenFailedBox()
{
    static QPointer<QMessageBox> box;
    return box;
}

QString Decoded(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

void ShowOpenFailed(QWidget* owner, const std::string& fileName, const QString& caption, const QString& text)
{
    if (const auto& hook = OpenFailedHook()) {
        hook(fileName);
        return;
    }
    // Without a widget application there is nothing to show a message in.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QPointer<QMessageBox>& box = OpenFailedBox();
    if (!box) {
        box = new QMessageBox(owner);
        box->setObjectName(OpenFailedBoxName);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setIcon(QMessageBox::Warning);
        box->setStandardButtons(QMessageBox::Ok);
        // Modeless and shown, not run: the player's windows keep working and
        // nothing waits for the box to be dismissed.
        box->setWindowModality(Qt::NonModal);
    }
    box->setWindowTitle(caption);
    // The text names the file, whose name may look like markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->show();
    box->raise();
    box->activateWindow();
}

// The extension as the player knows the file type: ".mis", ".trk".
std::string ExtensionOf(const std::string& fileName)
{
    const std::string name = fileName.substr(fileName.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

QString TypeWords(const std::string& fileName)
{
    const std::string ext = ExtensionOf(fileName);
    return ext.empty() ? QStringLiteral("this type") : QStringLiteral("%1 files").arg(Decoded(ext));
}

// What a player without a program for the file can do.
QString NoProgramAdvice(const std::string& fileName)
{
    return QStringLiteral("To start it from here, set the simulator as the program for %1 in your desktop's "
                          "settings, or start this program with WINEPREFIX set to the Wine prefix the simulator "
                          "is installed in, for example:\n  WINEPREFIX=~/Games/korvane kmfm")
        .arg(TypeWords(fileName));
}

QString NoProgramText(const std::string& fileName, const QString& why)
{
    return QStringLiteral("No program is set up to open this file:\n%1\n\n%2\n\n%3")
        .arg(Decoded(fileName), why, NoProgramAdvice(fileName));
}

QString OtherPrefixText(const std::string& fileName, const std::string& holder)
{
    return QStringLiteral("No program is set up to open this file:\n%1\n\nIt lies in the Wine prefix %2, which is "
                          "not yours (%3): the programs registered there are not started from here, since that "
                          "prefix came with the files, not from your own setup.\n\nTo open it with that prefix's "
                          "program, start this program with WINEPREFIX set to it:\n  WINEPREFIX=%2 kmfm")
        .arg(Decoded(fileName), Decoded(holder), Decoded(PlayerWinePrefix()));
}

QString DesktopFailedText(const std::string& fileName, QProcess::ExitStatus status, int code)
{
    const QString name = Decoded(fileName);
    if (status == QProcess::CrashExit)
        return QStringLiteral("The desktop's opener (xdg-open) stopped unexpectedly while opening this file:\n%1\n\n"
                              "Start it again; if this keeps happening, check your desktop's programs for %2.")
            .arg(name, TypeWords(fileName));
    if (code == XdgOpenFileMissing)
        return QStringLiteral("This file does not exist:\n%1\n\nIt was moved or deleted after the list was made. "
                              "Open the mission directory again to list the files it holds now.")
            .arg(name);
    if (code == XdgOpenNoReadPermission)
        return QStringLiteral("This file cannot be read:\n%1\n\nYou have no permission to read it: ask its owner, "
                              "or change its permissions.")
            .arg(name);
    return QStringLiteral("The desktop could not open this file (xdg-open ended with status %2):\n%1\n\n"
                          "Start it again; if this keeps happening, check your desktop's programs for %3.")
        .arg(name)
        .arg(code)
        .arg(TypeWords(fileName));
}

QString ProgramName(const TDesktopApp& app)
{
    return Decoded(app.Name.empty() ? app.Id : app.Name);
}

QString ProgramFailedText(const std::string& fileName, const TDesktopApp& app, const QString& how)
{
    return QStringLiteral("The program %2 could not open this file (%3):\n%1\n\nIt is the program your desktop "
                          "has for %4 (%5). Check that it is installed and works, or set another program for %4 "
                          "in your desktop's settings.")
        .arg(Decoded(fileName), ProgramName(app), how, TypeWords(fileName), Decoded(app.Path));
}

// Where the file really is, links resolved: the simulator is handed the
// place Windows would give it (C:\Program Files\... for a mission reached
// through a link into the prefix, not Z:\home\...).
std::string ResolvedPath(const std::string& fileName)
{
    std::error_code error;
    const auto real = std::filesystem::weakly_canonical(fileName, error);
    return error ? fileName : real.string();
}

// Wine always runs in the player's own prefix; a file anywhere outside every
// prefix is opened through its z: drive with the program the player's own
// registry names. Only a file inside another prefix is kept from it: its
// registry is data that came with the file.
bool WineMayOpen(const std::string& fileName)
{
    return WinePrefixOf(fileName).empty() || InPlayerWinePrefix(fileName);
}

void OpenThroughWine(QWidget* owner, const std::string& fileName, const QString& caption)
{
    const std::string holder = WinePrefixOf(fileName);
    if (!holder.empty() && !InPlayerWinePrefix(fileName)) {
        ShowOpenFailed(owner, fileName, caption, OtherPrefixText(fileName, holder));
        return;
    }
    const std::string player = PlayerWinePrefix();
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty()) {
        ShowOpenFailed(owner, fileName, caption,
                       NoProgramText(fileName, QStringLiteral("The desktop has no program for %1, and Wine, which "
                                                              "would open it with the simulator of your Wine "
                                                              "prefix, is not installed: wine is not on the PATH.")
                                                   .arg(TypeWords(fileName))));
        return;
    }
    if (!IsWinePrefix(player)) {
        ShowOpenFailed(owner, fileName, caption,
                       NoProgramText(fileName, QStringLiteral("The desktop has no program for %1, and your Wine "
                                                              "prefix %2 does not exist (no drive_c and system.reg "
                                                              "there).")
                                                   .arg(TypeWords(fileName), Decoded(player))));
        return;
    }
    const std::string extension = ExtensionOf(fileName);
    if (WineOpenCommand(player, extension).empty()) {
        ShowOpenFailed(owner, fileName, caption,
                       NoProgramText(fileName, QStringLiteral("The desktop has no program for %1, and neither has "
                                                              "your Wine prefix %2: its registry names no program "
                                                              "that opens them.")
                                                   .arg(TypeWords(fileName), Decoded(player))));
        return;
    }
    const std::string real = ResolvedPath(fileName);
    // What Wine names: the part under the prefix's drive_c, or the whole path
    // on its z: drive.
    std::string windowsPart = real;
    std::error_code error;
    const std::string drive = std::filesystem::canonical(player, error).string() + "/drive_c/";
    if (!error && real.rfind(drive, 0) == 0)
        windowsPart = real.substr(drive.size());
    if (!WineCanName(windowsPart)) {
        ShowOpenFailed(owner, fileName, caption,
                       QStringLiteral("Wine cannot open this file:\n%1\n\nWindows does not allow its name or the "
                                      "name of one of its folders: it holds one of the characters \" * < > ? \\ | "
                                      "or a control character, or ends in a dot or a blank.\n\nRename the file "
                                      "(or the folder) and start it again.")
                           .arg(Decoded(fileName)));
        return;
    }
    // Detached: Wine and the program it starts outlive this one. Wine is told
    // the prefix this program chose, whatever the environment said.
    const TSpawnResult started =
        Spawn({QFile::encodeName(wine).toStdString(), "start", "/unix", real}, {"WINEPREFIX=" + player}, true);
    if (started.Pid < 0)
        ShowOpenFailed(owner, fileName, caption,
                       QStringLiteral("Wine could not be started to open this file (%2):\n%1\n\nCheck that Wine "
                                      "works: run \"wine --version\" in a terminal.")
                           .arg(Decoded(fileName), Decoded(started.Error)));
}

std::string AbsolutePath(const std::string& fileName)
{
    if (!fileName.empty() && fileName.front() == '/')
        return fileName;
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    return (error ? std::string{} : current.string()) + "/" + fileName;
}

// The files whose Start is still waiting for its answer (xdg-open's, or the
// started program's first moments): a second Start of one of them starts
// nothing more, and the busy look shows while any is waiting.
std::set<std::string>& Pending()
{
    static std::set<std::string> files;
    return files;
}

TBusyHook& BusyHook()
{
    static TBusyHook hook;
    return hook;
}

void SetPending(const std::string& fileName, bool pending)
{
    const bool wasBusy = !Pending().empty();
    if (pending)
        Pending().insert(fileName);
    else
        Pending().erase(fileName);
    const bool busy = !Pending().empty();
    if (busy != wasBusy && BusyHook())
        BusyHook()(busy);
}

// A program failed: Wine's own route may still open the file with the
// program the player's prefix registers; otherwise the player hears which
// program failed.
void ProgramFailed(QWidget* owner, const std::string& fileName, const QString& caption, const TDesktopApp& app,
                   const QString& how)
{
    if (RunsWine(app) && WineMayOpen(fileName)) {
        OpenThroughWine(owner, fileName, caption);
        return;
    }
    ShowOpenFailed(owner, fileName, caption, ProgramFailedText(fileName, app, how));
}

// Outside a full desktop environment the registered program is started
// here, from its desktop entry, since generic xdg-open would not find it.
void StartEntry(QWidget* owner, const std::string& fileName, const QString& caption, const TDesktopApp& app)
{
    const std::vector<std::string> argv = ExecArguments(app, ResolvedPath(fileName));
    if (argv.empty()) {
        ShowOpenFailed(owner, fileName, caption,
                       ProgramFailedText(fileName, app,
                                         QStringLiteral("its desktop entry's Exec line cannot be read")));
        return;
    }
    const TSpawnResult started = Spawn(argv, {}, false);
    if (started.Pid < 0) {
        ProgramFailed(owner, fileName, caption, app,
                      QStringLiteral("%1 could not be started: %2").arg(Decoded(argv.front()), Decoded(started.Error)));
        return;
    }
    // The program is watched for a moment: an error status that soon is its
    // answer to this file; later it is the player's session with it, and the
    // program has shown whatever it had to say. It is reaped whenever it ends.
    SetPending(fileName, true);
    auto* watch = new QTimer(QCoreApplication::instance());
    QElapsedTimer asked;
    asked.start();
    const QPointer<QWidget> guardedOwner{owner};
    const pid_t pid = started.Pid;
    QObject::connect(watch, &QTimer::timeout, watch, [=]() mutable {
        const bool answering = asked.elapsed() <= DesktopAnswerMs();
        int status = 0;
        if (!Reaped(pid, status)) {
            if (!answering) {
                SetPending(fileName, false);
                watch->setInterval(1000);
            }
            return;
        }
        watch->stop();
        watch->deleteLater();
        SetPending(fileName, false);
        if (answering && status != 0)
            ProgramFailed(guardedOwner.data(), fileName, caption, app,
                          status > 128 ? QStringLiteral("it was ended by signal %1").arg(status - 128)
                                       : QStringLiteral("it ended with status %1").arg(status));
    });
    watch->start(50);
}

void OpenThroughDesktop(QWidget* owner, const std::string& fileName, const QString& caption, const TDesktopApp& app)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QObject* home = owner ? static_cast<QObject*>(owner) : QCoreApplication::instance();
    if (xdgOpen.isEmpty() || !home) {
        StartEntry(owner, fileName, caption, app);
        return;
    }
    // Deleted once it has answered; until then it belongs to home, whose end
    // ends it too (xdg-open alone: a program it started lives on).
    auto* process = new QProcess(home);
    process->setProgram(xdgOpen);
    process->setArguments({QString::fromLatin1(FileUrlOf(fileName))});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const QPointer<QWidget> guardedOwner{owner};
    QElapsedTimer asked;
    asked.start();
    SetPending(fileName, true);
    // The busy look and the refusal of a second Start last until the answer
    // or until the answer would no longer be the desktop's own.
    QTimer::singleShot(DesktopAnswerMs(), process, [fileName] { SetPending(fileName, false); });
    QObject::connect(process, &QObject::destroyed, [fileName] { SetPending(fileName, false); });
    QObject::connect(process, &QProcess::finished, process,
                     [process, guardedOwner, fileName, caption, asked, app](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         SetPending(fileName, false);
                         if (status == QProcess::NormalExit && code == 0)
                             return;
                         if (asked.elapsed() > DesktopAnswerMs())
                             return;
                         if (status == QProcess::NormalExit && code == XdgOpenToolMissing)
                             StartEntry(guardedOwner.data(), fileName, caption, app); // its opener is missing
                         else if (status == QProcess::NormalExit && code == XdgOpenActionFailed)
                             ProgramFailed(guardedOwner.data(), fileName, caption, app,
                                           QStringLiteral("the desktop's opener xdg-open ended with status 4, "
                                                          "\"the action failed\""));
                         else
                             ShowOpenFailed(guardedOwner.data(), fileName, caption,
                                            DesktopFailedText(fileName, status, code));
                     });
    // A launcher that cannot be run at all counts as no launcher.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, guardedOwner, fileName, caption, app](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         SetPending(fileName, false);
                         StartEntry(guardedOwner.data(), fileName, caption, app);
                     });
    process->start();
}

} // namespace

void OpenDocument(QWidget* owner, const std::string& fileName, const QString& caption)
{
    const std::string file = AbsolutePath(fileName);
    if (Pending().count(file) != 0)
        return; // the Start before is still waiting for its answer
    // Decided once: the program the desktop has registered for the file's
    // type; without one, the simulator of the player's Wine prefix.
    const auto app = DefaultApplicationFor(MimeTypeOfName(file));
    if (!app)
        OpenThroughWine(owner, file, caption);
    else if (FullDesktopEnvironment())
        OpenThroughDesktop(owner, file, caption, *app);
    else
        StartEntry(owner, file, caption, *app);
}

void SetOpenBusyHook(TBusyHook hook)
{
    BusyHook() = std::move(hook);
}

void SetDesktopAnswerTimeForTesting(int milliseconds)
{
    DesktopAnswerMs() = milliseconds > 0 ? milliseconds : DefaultDesktopAnswerMs;
}

void SetOpenFailedHookForTesting(TOpenFailedHook hook)
{
    OpenFailedHook() = std::move(hook);
}

} // namespace kmfm::platform
