#include "app/ShellLauncher.h"

#include "platform/ProgramPath.h"
#include "platform/Shell.h"

#include <QPointer>
#include <QWidget>

namespace kmfm {

namespace {

// Guarded, so a message shown after the owner is gone has no parent rather
// than a dangling one.
QPointer<QWidget>& ShellOwner()
{
    static QPointer<QWidget> owner;
    return owner;
}

} // namespace

void OpenWithShell(const std::string& FileName, const std::string& Params, const std::string& Dir, int ShowCmd)
{
    // The desktop's open-with-default-program takes only the document: it has
    // no command-line parameters, working directory or window show state to
    // pass on, and the program's only calls give empty ones and "show normal".
    (void)Params;
    (void)Dir;
    (void)ShowCmd;
    platform::OpenDocument(ShellOwner().data(), FileName);
}

void SetShellOwner(QWidget* owner) { ShellOwner() = owner; }

std::string JoinMissionPath(const std::string& missionPath, const std::string& fileName)
{
    if (!missionPath.empty() && missionPath.back() == platform::PathDelim)
        return missionPath + fileName;
    return missionPath + platform::PathDelim + fileName;
}

} // namespace kmfm
