#pragma once
// The one place where a mission or track file is handed to the desktop.
#include <string>

class QWidget;

namespace kmfm {

inline constexpr int SW_SHOWNORMAL_CURRENT = 5;  // show in current size and position

// Asks the desktop to open FileName (the whole path, however long) with its
// default program. Params, Dir and ShowCmd are accepted but not passed on: the
// desktop's open-with-default-program has no parameters, working folder or
// window state. The result is ignored; nothing waits for the started program.
void OpenWithShell(const std::string& FileName, const std::string& Params, const std::string& Dir,
                   int ShowCmd);

// The window that owns any message the desktop layer shows.
void SetShellOwner(QWidget* owner);

// Joins a mission directory and a file name, inserting "/" only when the
// directory does not already end in one (hand-edited settings).
std::string JoinMissionPath(const std::string& missionPath, const std::string& fileName);

} // namespace kmfm
