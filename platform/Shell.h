#pragma once
// Opening a document with the desktop's default program for its type. This is
// the only part of platform/ that needs Qt (it lives in kmfm_platform_desktop).
#include <functional>
#include <string>

class QWidget;

namespace kmfm::platform {

// Object name of the message shown when the desktop cannot open a file.
inline constexpr const char* OpenFailedBoxName = "msgOpenFailed";

// Hands the whole path to the desktop (never through a shell) and returns at
// once, without waiting for the started program. When the desktop has no way
// to open the file at all, shows a short, non-blocking message naming it,
// owned by owner — as the original shell showed its own message. While one
// such message is up, a later failure reuses it instead of piling up boxes.
void OpenDocument(QWidget* owner, const std::string& fileName);

// Tests (and callers without windows) can take the place of that message: the
// hook receives the file name instead of a box being shown. Empty restores it.
using TOpenFailedHook = std::function<void(const std::string& fileName)>;
void SetOpenFailedHookForTesting(TOpenFailedHook hook);

} // namespace kmfm::platform
