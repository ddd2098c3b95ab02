// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Mission texts are 8-bit Windows-1252 bytes; this is the one place they
// become Unicode (UTF-8) for display.
#include <string>
#include <string_view>

namespace kmfm {

// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same number.
std::string Win1252ToUtf8(std::string_view bytes);

// Whether bytes are well-formed UTF-8 (shortest forms, no surrogates).
bool IsUtf8(std::string_view bytes);

// File names and messages that hold them: this system's names are usually
// UTF-8 already and are kept; anything else is read as Windows-1252.
std::string NameToUtf8(std::string_view bytes);

} // namespace kmfm
