// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include <array>

namespace kmfm::ui {

namespace {

struct TOptionRow {
    TCommandLine::TAction Action;
    const char* Short; // empty when there is none
    const char* Long;
    const char* Help;
};

// kmfm's own options: the parser, the usage line and --help are made from it.
constexpr std::array<TOptionRow, 2> OptionTable{{
    {TCommandLine::TAction::Help, "h", "help", "print this text and exit"},
    {TCommandLine::TAction::Version, "", "version", "print the version and exit"},
}};

QStringList NamesOf(const TOptionRow& row)
{
    QStringList names;
    if (*row.Short != '\0')
        names << QString::fromLatin1(row.Short);
    names << QString::fromLatin1(row.Long);
    return names;
}

// The word the parser did not know, as the player typed it: "-x" or "--x".
QString UnknownWord(const QStringList& arguments, const QString& name)
{
    for (qsizetype i = 1; i < arguments.size() && arguments.at(i) != QStringLiteral("--"); ++i) {
        QString word = arguments.at(i);
        QString bare = word;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare.section(QLatin1Char('='), 0, 0) == name)
            return word;
    }
    return QStringLiteral("--") + name;
}

// The first word before "--" that is an option.
QString FirstOptionWord(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size() && arguments.at(i) != QStringLiteral("--"); ++i)
        if (arguments.at(i).startsWith(QLatin1Char('-')) && arguments.at(i) != QStringLiteral("-"))
            return arguments.at(i);
    return {};
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-style" is one unknown word, not the letters s, t, y, l, e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    std::array<QCommandLineOption, OptionTable.size()> options{QCommandLineOption{NamesOf(OptionTable[0])},
                                                               QCommandLineOption{NamesOf(OptionTable[1])}};
    for (const QCommandLineOption& option : options)
        parser.addOption(option);
    TCommandLine line;
    const bool parsed = parser.parse(arguments);
    // The first option given decides, as it always has: "--help --bogus" is
    // help, "--bogus --help" a usage error.
    if (const QString first = FirstOptionWord(arguments); !first.isEmpty()) {
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (parser.isSet(options[i]) && !first.contains(QLatin1Char('=')) &&
                options[i].names().contains(first.mid(first.startsWith(QStringLiteral("--")) ? 2 : 1))) {
                line.Action = OptionTable[i].Action;
                return line;
            }
        }
    }
    if (!parsed) {
        line.Action = TCommandLine::TAction::UsageError;
        const QStringList unknown = parser.unknownOptionNames();
        line.Error = unknown.isEmpty()
                         ? QStringLiteral("unknown option %1").arg(FirstOptionWord(arguments))
                         : QStringLiteral("unknown option %1").arg(UnknownWord(arguments, unknown.first()));
        return line;
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1) {
        line.Action = TCommandLine::TAction::UsageError;
        line.Error = QStringLiteral("only one FOLDER or FILE may be given");
        return line;
    }
    if (paths.size() == 1) {
        line.Path = paths.first();
        // The one positional word: after any word that decodes the same
        // (only "--" itself can come before it that way).
        line.PathIndex = arguments.lastIndexOf(line.Path);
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
    QStringList choices;
    for (const TOptionRow& row : OptionTable)
        choices << QStringLiteral("--") + QString::fromLatin1(row.Long);
    return QStringLiteral("usage: kmfm [%1] [FOLDER | FILE]\n").arg(choices.join(QStringLiteral(" | ")));
}

namespace {

QString OptionsHelp()
{
    QString out;
    for (const TOptionRow& row : OptionTable)
        out += QStringLiteral("  --%1").arg(QString::fromLatin1(row.Long)).leftJustified(14) +
               QString::fromLatin1(row.Help) + QLatin1Char('\n');
    return out;
}

} // namespace

QString HelpText()
{
    return UsageText() + QStringLiteral(R"(
The Korvane Mission File Manager: lists the missions (*.mis) or the flight
recordings (*.trk) of a mission directory and starts them.

  FOLDER      use this folder as the mission directory of this run
  FILE        a mission or recording: its folder becomes the mission
              directory, the list shows its kind of file, and it is selected
)") + OptionsHelp() +
           QStringLiteral(R"(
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
