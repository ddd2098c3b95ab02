#pragma once
// Opening a document with the program the player has for its type. This is
// the only part of platform/ that needs Qt (it lives in kmfm_platform_desktop).
//
// Three routes, each tried only when the one before cannot open the file:
//  1. the desktop's default program, through xdg-open;
//  2. when xdg-open is missing or says the desktop has no program for the
//     file (its exit status 3, "a required tool could not be found", or 4,
//     "the action failed"), and the file really lies in the player's own Wine
//     prefix, and wine is on the PATH: "wine start /unix <file>" in that
//     prefix, so the associations the simulator registered there choose the
//     program; when the prefix has none, Wine shows its own message;
//  3. otherwise a message naming the file.
// Any other failure of xdg-open (the file is gone or unreadable) gets a
// message saying so. Nothing here waits: xdg-open runs in the background and
// is heard from through the event loop, Wine is started detached, and no
// shell parses the name, which every route receives as one argument.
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

// How long xdg-open's answer counts as its own (milliseconds; 0 restores the
// default). Tests shorten it.
void SetDesktopAnswerTimeForTesting(int milliseconds);

} // namespace kmfm::platform
