#include "ui/CommandLine.h"

#include <QFile>

namespace kmfm::ui {

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine line;
    bool optionsEnded = false;
    bool pathGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (!optionsEnded && word == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && word.startsWith(QLatin1Char('-')) && word != QStringLiteral("-")) {
            if (word == QStringLiteral("--help") || word == QStringLiteral("-h")) {
                line.Action = TCommandLine::TAction::Help;
                return line;
            }
            if (word == QStringLiteral("--version")) {
                line.Action = TCommandLine::TAction::Version;
                return line;
            }
            line.Action = TCommandLine::TAction::UsageError;
            line.Error = QStringLiteral("unknown option %1").arg(word);
            return line;
        }
        if (pathGiven) {
            line.Action = TCommandLine::TAction::UsageError;
            line.Error = QStringLiteral("only one FOLDER or FILE may be given");
            return line;
        }
        line.Path = word;
        line.PathIndex = i;
        pathGiven = true;
    }
    return line;
}

TCommandLine ParseCommandLine(int argc, char** argv)
{
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QFile::decodeName(argv[i]);
    TCommandLine line = ParseCommandLine(words);
    if (line.PathIndex > 0 && line.PathIndex < argc)
        line.PathBytes = argv[line.PathIndex];
    return line;
}

QString UsageText()
{
    return QStringLiteral("usage: kmfm [--help | --version] [FOLDER | FILE]\n");
}

QString HelpText()
{
    return UsageText() + QStringLiteral(R"(
The Korvane Mission File Manager: lists the missions (*.mis) or the flight
recordings (*.trk) of a mission directory and starts them.

  FOLDER      use this folder as the mission directory of this run
  FILE        a mission or recording: its folder becomes the mission
              directory, the list shows its kind of file, and it is selected
  --help      print this text and exit
  --version   print the version and exit

Exit saves the mission directory, as a choice in the directory dialog does.
Qt's own options (-style NAME, -platform NAME, ...) are taken by Qt first.
See kmfm(1) for the window, its keys and where the settings are kept.
)");
}

QString VersionText()
{
    return QStringLiteral("kmfm " KMFM_VERSION "\n");
}

} // namespace kmfm::ui
