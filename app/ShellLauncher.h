// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The one place where a mission or track file is handed on to be opened:
// Start decides its route (app/StartRoute.h), then runs the chosen program
// itself, with an argument vector and no shell. Nothing waits: the started
// program is watched for its first moments through the event loop, and an
// error it ends with then is reported as its own.
#include "app/StartRoute.h"

#include <string>

class QObject;
class QWidget;

namespace kmfm {

inline constexpr int SW_SHOWNORMAL_CURRENT = 5; // show in current size and position

// Asks for FileName (the whole path, however long; relative names are taken
// from the current folder) to be opened with the player's simulator. Params,
// Dir and ShowCmd are accepted but not passed on: no route takes
// parameters, a working folder or a window state. Returns at once.
void OpenWithShell(const std::string& FileName, const std::string& Params, const std::string& Dir, int ShowCmd);

// Where Start's messages go: what happened and what to do. The windows give
// one that shows a box; without one they are written to standard error.
class TStartMessageSink {
public:
    virtual ~TStartMessageSink() = default;
    virtual void Show(const TStartMessage& message) = 0;
};
void SetStartMessageSink(TStartMessageSink* sink);

// The object whose end ends the helpers Start still waits for (xdg-mime,
// xdg-open); the application when null.
void SetShellOwner(QObject* owner);

// The widget that shows a busy cursor while a Start waits for its answer
// (the Start button); null for none.
void SetShellBusyWidget(QWidget* widget);
// Whether a Start waits for its answer.
bool StartWaiting();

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

// How long a started program's failure counts as its answer to the file
// (milliseconds; 0 restores the default of a few seconds). Tests shorten it.
void SetStartAnswerTimeForTesting(int milliseconds);

// A fresh guard against double presses, for tests that start one file
// several times.
void ResetStartGuardForTesting();

} // namespace kmfm
