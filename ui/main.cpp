// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The program entry: read the command line, set up the application, create
// the windows in start-up order, show the main window and run the event loop
// until it closes.
#include "ui/AppSetup.h"
#include "ui/CommandLine.h"
#include "ui/Forms.h"
#include "ui/UMisList.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {
constexpr int ExitUsage = 2;

void Print(std::FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
}

// --help and --version need no display; anything else does.
int HelpWithoutDisplay(int argc, char* argv[])
{
    switch (kmfm::ui::ParseCommandLine(argc, argv).Action) {
    case kmfm::ui::TCommandLine::TAction::Help: Print(stdout, kmfm::ui::HelpText()); return 0;
    case kmfm::ui::TCommandLine::TAction::Version: Print(stdout, kmfm::ui::VersionText()); return 0;
    default: return -1;
    }
}
} // namespace

int main(int argc, char* argv[])
{
    if (!kmfm::ui::DisplayAvailable()) {
        const int answered = HelpWithoutDisplay(argc, argv);
        if (answered >= 0)
            return answered;
        std::fputs(kmfm::ui::NoDisplayMessage(argc > 0 ? argv[0] : "kmfm").c_str(), stderr);
        return 1;
    }
    QApplication app{argc, argv};
    // Qt has taken its own options out of argc and argv by now; the words
    // left are read as bytes, so a file name that is not UTF-8 stays whole.
    const kmfm::ui::TCommandLine line = kmfm::ui::ParseCommandLine(argc, argv);
    switch (line.Action) {
    case kmfm::ui::TCommandLine::TAction::Help: Print(stdout, kmfm::ui::HelpText()); return 0;
    case kmfm::ui::TCommandLine::TAction::Version: Print(stdout, kmfm::ui::VersionText()); return 0;
    case kmfm::ui::TCommandLine::TAction::UsageError:
        Print(stderr, QStringLiteral("kmfm: ") + line.Error + QLatin1Char('\n') + kmfm::ui::UsageText() +
                          QStringLiteral("Run kmfm --help for the details.\n"));
        return ExitUsage;
    case kmfm::ui::TCommandLine::TAction::Run: break;
    }
    kmfm::ui::SetUpApplication(app);
    kmfm::ui::TFormSet forms;
    if (!line.PathBytes.empty())
        forms.MisList().OpenArgument(line.PathBytes);
    // Closing the main window ends the program, whatever dialogs are open.
    QObject::connect(&forms.MisList(), &kmfm::ui::TfrmMisList::Closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    forms.MisList().Show();
    return app.exec();
}
