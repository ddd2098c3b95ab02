#pragma once
// Opening a document with the program the player has for its type. This is
// the only part of platform/ that needs Qt (it lives in kmfm_platform_desktop).
//
// Start decides once which program opens the file: the one the desktop has
// registered for its type (platform/DesktopApps.h; never a handler of
// application/octet-stream, a web browser or this program). With one, a full
// desktop environment gets the file through xdg-open, as it would from its
// file manager; elsewhere the program's desktop entry is run here, since
// generic xdg-open would decide otherwise. Without one, the Wine route:
// "wine start /unix <file>" in the player's own prefix (WINEPREFIX set to it
// explicitly), for a file in that prefix or outside every prefix, once the
// prefix's system.reg shows a program for the extension; the simulator gets
// the file's real place. A file inside another prefix is never opened by
// that prefix's programs. Every refusal and failure gets one message that
// says why and what the player can do.
//
// Nothing here waits: xdg-open and the started program are heard from
// through the event loop (an answer within a few seconds is theirs; a later
// one belongs to the player's session with the program), Wine is started
// detached, and no shell parses the name, which every route receives as one
// argument. While a Start waits for that answer, a second Start of the same
// file does nothing and the busy hook says so.
#include <functional>
#include <string>

class QString;
class QWidget;

namespace kmfm::platform {

// Object name of the message shown when a file cannot be opened.
inline constexpr const char* OpenFailedBoxName = "msgOpenFailed";

// Starts opening fileName (relative names are taken from the current folder)
// and returns at once. A message is a non-blocking box owned by owner, with
// caption as its title; while one is up, a later failure reuses it instead of
// piling up boxes. The background xdg-open belongs to owner (to the
// application when owner is null) and ends with it.
void OpenDocument(QWidget* owner, const std::string& fileName, const QString& caption);

// Tests (and callers without windows) can take the place of that message: the
// hook receives the file name instead of a box being shown. Empty restores it.
using TOpenFailedHook = std::function<void(const std::string& fileName)>;
void SetOpenFailedHookForTesting(TOpenFailedHook hook);

// Told true when a Start begins waiting for its answer and false once none
// waits; the window shows a busy look meanwhile. Empty: nobody is told.
using TBusyHook = std::function<void(bool busy)>;
void SetOpenBusyHook(TBusyHook hook);

// How long xdg-open's answer counts as its own (milliseconds; 0 restores the
// default). Tests shorten it.
void SetDesktopAnswerTimeForTesting(int milliseconds);

} // namespace kmfm::platform
