// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// kmfm [FOLDER | FILE], --help, --version: read from the arguments that Qt
// left after taking its own (-style, -platform and the like).
#include <QString>
#include <QStringList>

#include <string>

namespace kmfm::ui {

struct TCommandLine {
    enum class TAction { Run, Help, Version, UsageError } Action{TAction::Run};
    // The FOLDER or FILE (Run), or what was wrong (UsageError).
    QString Path;
    QString Error;
    // The FOLDER or FILE as its bytes: a name that is not valid UTF-8 stays
    // the file's own (set by the argc/argv form only).
    std::string PathBytes;
    qsizetype PathIndex{-1}; // where Path is in the arguments
};

// arguments as QCoreApplication::arguments() gives them, the program first.
// "--" ends the options; any other word starting with "-" (but "-" itself)
// is an unknown option; more than one path is a usage error.
TCommandLine ParseCommandLine(const QStringList& arguments);
// The same from the words Qt left in argv (QApplication takes its own out),
// keeping the path's bytes.
TCommandLine ParseCommandLine(int argc, char** argv);

// The texts printed for --help and --version, and the usage line for errors.
QString UsageText();
QString HelpText();
QString VersionText();

} // namespace kmfm::ui
