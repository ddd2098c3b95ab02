#pragma once
// Opening a document with the desktop's default program for its type. This is
// the only part of platform/ that needs Qt (it lives in kmfm_platform_desktop).
#include <string>

class QWidget;

namespace kmfm::platform {

// Hands the whole path to the desktop (never through a shell) and returns at
// once, without waiting for the started program. When the desktop has no way
// to open the file at all, shows a short, non-blocking message naming it,
// owned by owner — as the original shell showed its own message.
void OpenDocument(QWidget* owner, const std::string& fileName);

} // namespace kmfm::platform
