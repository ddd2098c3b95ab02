#include "app/ShellLauncher.h"

#include "platform/ProgramPath.h"
#include "platform/Shell.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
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

QString& MessageCaption()
{
    static QString caption;
    return caption;
}

class TDesktopShellOpener final : public TShellOpener {
public:
    void Open(const std::string& fileName) override { OpenWithShell(fileName, "", "", SW_SHOWNORMAL_CURRENT); }
};

} // namespace

void OpenWithShell(const std::string& FileName, const std::string& Params, const std::string& Dir, int ShowCmd)
{
    // Neither the desktop's opener nor Wine's start takes command-line
    // parameters, a working directory or a window show state, and the
    // program's only calls give empty ones and "show normal".
    (void)Params;
    (void)Dir;
    (void)ShowCmd;
    platform::OpenDocument(ShellOwner().data(), FileName, MessageCaption());
}

void SetShellOwner(QWidget* owner, const std::string& caption)
{
    ShellOwner() = owner;
    MessageCaption() = QString::fromStdString(caption);
}

void SetShellBusyWidget(QWidget* widget)
{
    if (!widget) {
        platform::SetOpenBusyHook({});
        return;
    }
    const QPointer<QWidget> guarded{widget};
    platform::SetOpenBusyHook([guarded](bool busy) {
        if (!guarded)
            return;
        if (busy)
            guarded->setCursor(Qt::BusyCursor);
        else
            guarded->unsetCursor();
    });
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

} // namespace kmfm
