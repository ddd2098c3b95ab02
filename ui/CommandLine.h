#pragma once
// kmfm [FOLDER | FILE], --help, --version: read from the arguments that Qt
// left after taking its own (-style, -platform and the like).
#include <QString>
#include <QStringList>

namespace kmfm::ui {

struct TCommandLine {
    enum class TAction { Run, Help, Version, UsageError } Action{TAction::Run};
    // The FOLDER or FILE (Run), or what was wrong (UsageError).
    QString Path;
    QString Error;
};

// arguments as QCoreApplication::arguments() gives them, the program first.
// "--" ends the options; any other word starting with "-" (but "-" itself)
// is an unknown option; more than one path is a usage error.
TCommandLine ParseCommandLine(const QStringList& arguments);

// The texts printed for --help and --version, and the usage line for errors.
QString UsageText();
QString HelpText();
QString VersionText();

} // namespace kmfm::ui
