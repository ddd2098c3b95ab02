#include "platform/Shell.h"

#include "platform/WinePrefix.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>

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
    box->setText(text);
    box->show();
    box->raise();
    box->activateWindow();
}

QString NoProgramText(const std::string& fileName)
{
    QString text = QStringLiteral("No program is set up to open this file:\n%1").arg(Decoded(fileName));
    // Say why Wine was not asked when the file came with a prefix of its own.
    const std::string holder = WinePrefixOf(fileName);
    if (!holder.empty() && !InPlayerWinePrefix(fileName))
        text += QStringLiteral("\n\nIt lies in the Wine prefix %1, which is not yours (%2).")
                    .arg(Decoded(holder), Decoded(PlayerWinePrefix()));
    return text;
}

QString DesktopFailedText(const std::string& fileName, QProcess::ExitStatus status, int code)
{
    const QString name = Decoded(fileName);
    if (status == QProcess::CrashExit)
        return QStringLiteral("The desktop's opener (xdg-open) stopped unexpectedly while opening this file:\n%1")
            .arg(name);
    if (code == XdgOpenFileMissing)
        return QStringLiteral("This file does not exist:\n%1").arg(name);
    if (code == XdgOpenNoReadPermission)
        return QStringLiteral("This file cannot be read:\n%1").arg(name);
    return QStringLiteral("The desktop could not open this file (xdg-open ended with status %2):\n%1")
        .arg(name)
        .arg(code);
}

// Wine converts the name it is given as UTF-8; a name that is not (an old
// Latin-1 name, say) would reach it as another name, so it is not sent.
bool SurvivesTextConversion(const std::string& fileName)
{
    return QFile::encodeName(Decoded(fileName)).toStdString() == fileName;
}

void OpenThroughWine(QWidget* owner, const std::string& fileName, const QString& caption)
{
    if (!InPlayerWinePrefix(fileName)) {
        ShowOpenFailed(owner, fileName, caption, NoProgramText(fileName));
        return;
    }
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty()) {
        ShowOpenFailed(owner, fileName, caption,
                       NoProgramText(fileName) +
                           QStringLiteral("\n\nIt lies in your Wine prefix, but wine is not on the PATH."));
        return;
    }
    if (!SurvivesTextConversion(fileName)) {
        ShowOpenFailed(owner, fileName, caption,
                       NoProgramText(fileName) +
                           QStringLiteral("\n\nWine cannot open a file whose name is not UTF-8 text."));
        return;
    }
    QProcess start;
    start.setProgram(wine);
    start.setArguments({QStringLiteral("start"), QStringLiteral("/unix"), Decoded(fileName)});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), Decoded(PlayerWinePrefix()));
    start.setProcessEnvironment(environment);
    start.setStandardInputFile(QProcess::nullDevice());
    // Detached: Wine and the program it starts outlive this one, and when the
    // prefix has no program for the type, Wine waits on its own message.
    if (!start.startDetached())
        ShowOpenFailed(owner, fileName, caption,
                       QStringLiteral("Wine could not be started to open this file (%2):\n%1")
                           .arg(Decoded(fileName), start.errorString()));
}

std::string AbsolutePath(const std::string& fileName)
{
    if (!fileName.empty() && fileName.front() == '/')
        return fileName;
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    return (error ? std::string{} : current.string()) + "/" + fileName;
}

// A file URL carries every byte of the name percent-encoded, so blanks, quotes,
// a leading "-" or shell characters reach the opened program as part of one
// file name. The bytes are encoded as they are, not through a text
// conversion, so a name that is not valid UTF-8 still names the same file.
QString FileUrl(const std::string& absolute)
{
    return QString::fromLatin1(QByteArrayLiteral("file://") +
                               QByteArray::fromStdString(absolute).toPercentEncoding("/"));
}

void OpenThroughDesktop(QWidget* owner, const std::string& fileName, const QString& caption)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QObject* home = owner ? static_cast<QObject*>(owner) : QCoreApplication::instance();
    if (xdgOpen.isEmpty() || !home) {
        OpenThroughWine(owner, fileName, caption);
        return;
    }
    // Deleted once it has answered; until then it belongs to home, whose end
    // ends it too (xdg-open alone: a program it started lives on).
    auto* process = new QProcess(home);
    process->setProgram(xdgOpen);
    process->setArguments({FileUrl(fileName)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const QPointer<QWidget> guardedOwner{owner};
    QElapsedTimer asked;
    asked.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, guardedOwner, fileName, caption, asked](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && code == 0)
                             return;
                         if (asked.elapsed() > DesktopAnswerMs())
                             return;
                         if (status == QProcess::NormalExit &&
                             (code == XdgOpenToolMissing || code == XdgOpenActionFailed))
                             OpenThroughWine(guardedOwner.data(), fileName, caption);
                         else
                             ShowOpenFailed(guardedOwner.data(), fileName, caption,
                                            DesktopFailedText(fileName, status, code));
                     });
    // A launcher that cannot be run at all counts as no launcher.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, guardedOwner, fileName, caption](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         OpenThroughWine(guardedOwner.data(), fileName, caption);
                     });
    process->start();
}

} // namespace

void OpenDocument(QWidget* owner, const std::string& fileName, const QString& caption)
{
    OpenThroughDesktop(owner, AbsolutePath(fileName), caption);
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
