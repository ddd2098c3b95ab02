// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "app/ShellLauncher.h"

#include "app/StartGuard.h"
#include "platform/ProgramPath.h"
#include "platform/Spawn.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace kmfm {

namespace {

// An error status this soon after the start is the program's answer to the
// file; a later one belongs to the player's session with it, where the
// program has shown whatever it had to say.
constexpr int DefaultAnswerMs = 5000;
int& AnswerMs()
{
    static int milliseconds = DefaultAnswerMs;
    return milliseconds;
}

TStartGuard& Guard()
{
    static TStartGuard guard;
    return guard;
}

TStartMessageSink*& Sink()
{
    static TStartMessageSink* sink = nullptr;
    return sink;
}

QPointer<QObject>& Owner()
{
    static QPointer<QObject> owner;
    return owner;
}

QObject* Home()
{
    return Owner() ? Owner().data() : QCoreApplication::instance();
}

void Report(const TStartMessage& message)
{
    if (TStartMessageSink* sink = Sink()) {
        sink->Show(message);
        return;
    }
    std::fprintf(stderr, "kmfm: %s\n", message.Text.c_str());
    if (!message.Command.empty())
        std::fprintf(stderr, "  %s\n", message.Command.c_str());
}

// The busy look lasts while any Start waits for its answer.
int& Waiting()
{
    static int count = 0;
    return count;
}
std::function<void(bool)>& BusyHook()
{
    static std::function<void(bool)> hook;
    return hook;
}
void SetWaiting(bool waiting)
{
    const bool was = Waiting() > 0;
    Waiting() += waiting ? 1 : -1;
    const bool now = Waiting() > 0;
    if (was != now && BusyHook())
        BusyHook()(now);
}

// A helper Start waits for (xdg-mime, xdg-open), owned by the window: when
// the window goes first, it is ended without a word, since nobody waits for
// its answer any more.
class THelperProcess final : public QProcess {
public:
    explicit THelperProcess(QObject* owner) : QProcess{owner} { SetWaiting(true); }
    ~THelperProcess() override
    {
        // Before QProcess's own end kills it and reports that as its finish.
        disconnect();
        Release();
    }
    THelperProcess(const THelperProcess&) = delete;
    THelperProcess& operator=(const THelperProcess&) = delete;

    // Its answer is in (or it could not start): done with, once.
    void Answered()
    {
        Release();
        deleteLater();
    }

private:
    void Release()
    {
        if (waiting_)
            SetWaiting(false);
        waiting_ = false;
    }

    bool waiting_{true};
};

std::string HowItEnded(const platform::TChildEnd& end)
{
    if (!end.Signalled)
        return "it ended with status " + std::to_string(end.Code);
    const char* name = ::sigabbrev_np(end.Code);
    return "it was ended by signal " + std::to_string(end.Code) + (name ? std::string{" (SIG"} + name + ")" : "");
}

void Run(const TStartFacts& facts, const TStartPlan& plan)
{
    if (!plan.Message.Text.empty())
        Report(plan.Message); // a note: what was passed over on the way
    const platform::TSpawnResult started = platform::Spawn(plan.Argv, plan.Env, false);
    if (started.Pid < 0) {
        Report(StartFailed(facts, plan, started.Error));
        return;
    }
    // Watched for its first moments, then reaped whenever it ends.
    SetWaiting(true);
    auto* watch = new QTimer(QCoreApplication::instance());
    QElapsedTimer asked;
    asked.start();
    const pid_t pid = started.Pid;
    bool answering = true;
    QObject::connect(watch, &QTimer::timeout, watch, [=]() mutable {
        platform::TChildEnd end;
        const bool ended = platform::Reaped(pid, end);
        if (answering && (ended || asked.elapsed() > AnswerMs())) {
            answering = false;
            SetWaiting(false);
            if (ended && end.Code != -1 && end.Failed())
                Report(ProgramFailed(facts, plan, HowItEnded(end)));
        }
        if (ended) {
            watch->stop();
            watch->deleteLater();
        } else if (!answering) {
            watch->setInterval(1000);
        }
    });
    watch->start(20);
}

// A note of what was passed over on the way: part of the message when the
// desktop route fails too, shown on its own when it goes on.
TStartMessage WithNote(TStartMessage message, const std::string& note)
{
    if (!note.empty())
        message.Text += "\n\n" + note;
    return message;
}
void ShowNote(const TStartFacts& facts, const std::string& note)
{
    if (!note.empty())
        Report({facts.File, note, "", false, true});
}

void RunFoundEntry(const TStartFacts& facts, const platform::TDesktopApp& app, const std::string& note)
{
    TStartPlan plan;
    plan.Kind = TStartPlan::TKind::Run;
    plan.Argv = platform::ExecArguments(app, facts.RealFile);
    plan.ProgramName = app.Name.empty() ? app.Id : app.Name;
    plan.Route = platform::LauncherDesktop;
    if (plan.Argv.empty()) {
        Report(WithNote(DesktopNamesNothing(facts, plan.ProgramName + " (its Exec line cannot be read)", ""), note));
        return;
    }
    ShowNote(facts, note);
    Run(facts, plan);
}

// The last resort: xdg-open, with the file's URL, and only after the
// desktop's answer shows it will not hand the file to a browser.
void OpenThroughXdgOpen(const TStartFacts& facts, const std::string& note)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        Report(WithNote(DesktopNamesNothing(facts, "", "xdg-open is not installed"), note));
        return;
    }
    ShowNote(facts, note);
    auto* process = new THelperProcess(Home());
    process->setProgram(xdgOpen);
    process->setArguments({QString::fromLatin1(platform::FileUrlOf(facts.RealFile))});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process, facts](int code, QProcess::ExitStatus status) {
        process->Answered();
        if (status == QProcess::NormalExit && code == 0)
            return;
        TStartPlan plan;
        plan.ProgramName = "xdg-open";
        plan.Argv = {"xdg-open", platform::FileUrlOf(facts.RealFile)};
        Report(ProgramFailed(facts, plan,
                             status == QProcess::CrashExit ? std::string{"it stopped unexpectedly"}
                                                           : "it ended with status " + std::to_string(code)));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, facts, note](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->Answered();
        Report(WithNote(DesktopNamesNothing(facts, "", "xdg-open could not be started"), note));
    });
    process->start();
}

// Asks "xdg-mime query default <type>" first: a browser, a program for any
// file, this program, or nothing is not handed the file.
void AskDesktop(const TStartFacts& facts, const std::string& note)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (facts.MimeType.empty()) {
        Report(WithNote(DesktopNamesNothing(facts, "", ""), note));
        return;
    }
    if (xdgMime.isEmpty()) {
        Report(WithNote(DesktopNamesNothing(facts, "", "xdg-mime is not installed"), note));
        return;
    }
    auto* process = new THelperProcess(Home());
    process->setProgram(xdgMime);
    process->setArguments({QStringLiteral("query"), QStringLiteral("default"), QString::fromStdString(facts.MimeType)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(
        process, &QProcess::finished, process, [process, facts, note](int code, QProcess::ExitStatus status) {
            process->Answered();
            const std::string answer = QString::fromLocal8Bit(process->readAllStandardOutput())
                                           .section(QLatin1Char('\n'), 0, 0)
                                           .trimmed()
                                           .toStdString();
            if (status != QProcess::NormalExit || code != 0 || answer.empty()) {
                Report(WithNote(DesktopNamesNothing(facts, "", ""), note));
                return;
            }
            const auto entry = platform::DesktopEntryById(answer);
            if (entry && platform::CannotRunMissions(*entry)) {
                Report(WithNote(
                    DesktopNamesNothing(facts, (entry->Name.empty() ? answer : entry->Name) + " (" + answer + ")", ""),
                    note));
                return;
            }
            if (entry)
                RunFoundEntry(facts, *entry, note);
            else
                OpenThroughXdgOpen(facts, note);
        });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, facts, note](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->Answered();
        Report(WithNote(DesktopNamesNothing(facts, "", "xdg-mime could not be started"), note));
    });
    process->start();
}

std::string AbsolutePath(const std::string& fileName)
{
    if (!fileName.empty() && fileName.front() == '/')
        return fileName;
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    return (error ? std::string{} : current.string()) + "/" + fileName;
}

std::string FolderOf(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string{} : file.substr(0, slash + 1);
}

class TDesktopShellOpener final : public TShellOpener {
public:
    void Open(const std::string& fileName) override { OpenWithShell(fileName, "", "", SW_SHOWNORMAL_CURRENT); }
};

} // namespace

void OpenWithShell(const std::string& FileName, const std::string& Params, const std::string& Dir, int ShowCmd)
{
    // No route takes command-line parameters, a working directory or a
    // window show state, and the program's only calls give empty ones and
    // "show normal".
    (void)Params;
    (void)Dir;
    (void)ShowCmd;
    const std::string file = AbsolutePath(FileName);
    // One file however it is reached: through a link or by its own place.
    std::error_code unresolved;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, unresolved);
    if (!Guard().Admit(unresolved ? file : real.string(), TStartGuard::TClock::now()))
        return;
    TStartFacts facts;
    TStartPlan plan;
    try {
        facts = GatherStartFacts(file, FolderOf(file));
        plan = PlanStart(facts);
    } catch (const std::exception& error) {
        // A store or a launcher's file that cannot be read: said, not hidden.
        Report({file, "This file was not started:\n" + file + "\n\n" + error.what(), "", true, false});
        return;
    }
    switch (plan.Kind) {
    case TStartPlan::TKind::Refuse: Report(plan.Message); return;
    case TStartPlan::TKind::Run: Run(facts, plan); return;
    case TStartPlan::TKind::AskDesktop: AskDesktop(facts, plan.Message.Text); return;
    case TStartPlan::TKind::Portal:
        // QDesktopServices goes through the desktop portal inside a sandbox.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file)))))
            Report({file,
                    "The desktop portal could not open this file:\n" + file +
                        "\n\nThis program runs in a sandbox, where only the desktop can start the simulator: set "
                        "the simulator as the program for .mis files in your desktop's settings.",
                    "", false, false});
        return;
    }
}

void SetStartMessageSink(TStartMessageSink* sink)
{
    Sink() = sink;
}

void SetShellOwner(QObject* owner)
{
    Owner() = owner;
}

void SetShellBusyWidget(QWidget* widget)
{
    if (!widget) {
        BusyHook() = {};
        return;
    }
    const QPointer<QWidget> guarded{widget};
    BusyHook() = [guarded](bool busy) {
        if (!guarded)
            return;
        if (busy)
            guarded->setCursor(Qt::BusyCursor);
        else
            guarded->unsetCursor();
    };
    BusyHook()(Waiting() > 0);
}

bool StartWaiting()
{
    return Waiting() > 0;
}

TShellOpener& DesktopShellOpener()
{
    static TDesktopShellOpener opener;
    return opener;
}

std::string JoinMissionPath(const std::string& missionPath, const std::string& fileName)
{
    if (!missionPath.empty() && missionPath.back() == platform::PathDelim)
        return missionPath + fileName;
    return missionPath + platform::PathDelim + fileName;
}

void SetStartAnswerTimeForTesting(int milliseconds)
{
    AnswerMs() = milliseconds > 0 ? milliseconds : DefaultAnswerMs;
}

void ResetStartGuardForTesting()
{
    Guard() = TStartGuard{};
}

} // namespace kmfm
