#pragma once
// The one place where a mission or track file is handed on to be opened.
#include <string>

class QWidget;

namespace kmfm {

inline constexpr int SW_SHOWNORMAL_CURRENT = 5; // show in current size and position

// Asks for FileName (the whole path, however long) to be opened with the
// player's program for its type: the desktop's, else the one registered in the
// player's Wine prefix (platform/Shell.h says how). Params, Dir and ShowCmd are
// accepted but not passed on: neither opener takes parameters, a working
// folder or a window state. Returns at once; nothing waits for the started
// program.
void OpenWithShell(const std::string& FileName, const std::string& Params, const std::string& Dir, int ShowCmd);

// The window that owns any message shown, and the caption of that message.
void SetShellOwner(QWidget* owner, const std::string& caption);

// The widget that shows a busy cursor while a Start waits for its answer
// (the Start button); null for none.
void SetShellBusyWidget(QWidget* widget);

// What Start hands a file to; the main window is given one, window tests
// give their own.
class TShellOpener {
public:
    virtual ~TShellOpener() = default;
    virtual void Open(const std::string& fileName) = 0;
};

// The real opening: OpenWithShell with no parameters, shown normally.
TShellOpener& DesktopShellOpener();

// Joins a mission directory and a file name, inserting "/" only when the
// directory does not already end in one (hand-edited settings).
std::string JoinMissionPath(const std::string& missionPath, const std::string& fileName);

} // namespace kmfm
