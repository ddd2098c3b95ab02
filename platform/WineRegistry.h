// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What a Wine prefix's own registry says about opening a file, read before
// Wine is started: without a program for the extension, Wine's start shows
// one error box after another instead of a single clear message.
#include <string>

namespace kmfm::platform {

// The open command that the prefix's system.reg registers for extension
// (".mis"): the ProgID named under Software\Classes\<extension> and its
// shell\<verb>\command, the verb being the ProgID's default one, else
// "open", else any. Only system.reg counts: Wine's start reads the classes of
// the machine (HKCR), and those of HKCU\Software\Classes in user.reg are
// ignored by it. "" when nothing is registered or the file cannot be read.
std::string WineOpenCommand(const std::string& prefix, const std::string& extension);

// Whether Wine's start can name the file whose path, as Windows would see it,
// is windowsPart (every folder under the drive, then the name). Measured
// with Wine 8's "start /unix": a part holding " * < > ? \ | or a control
// character 0x01-0x1f, or ending in a dot or a blank, is refused ("Invalid
// name", "File not found"); a colon, DEL and bytes that are not UTF-8 are
// fine (Wine passes such names on and the program finds the file).
bool WineCanName(const std::string& windowsPart);

} // namespace kmfm::platform
