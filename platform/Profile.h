// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The profile functions: one value of an initialisation (.ini) file.
#include <string>

namespace kmfm::platform {

// The flush that makes a write durable, called with the new file before it is
// renamed into place and with the folder after; null: fsync. A test passes
// its own to watch the calls or to stop the process there.
using TSyncCall = int (*)(int fd);

// Section and key match without regard to case; the value is the text after
// "=" with surrounding blanks removed, whatever its length (a Linux path may
// be 4,095 bytes long). A missing file, section or key gives defaultValue.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    const std::string& fileName);

// Changes only that key's line (or adds it at the end of its section, or adds
// the section at the end of the file); every other byte stays as it was. The
// file is replaced atomically, keeping its permissions; a link stays a link
// and its target (made when missing) is written. A writable file in a folder
// that takes no new file is written in place instead. Returns false, leaving
// the old file whole, when the file cannot be written (a read-only file, a
// missing folder, a full disk), and for a name or value
// that would break the file's lines (a line break, "]" in a section name, "="
// in a key; see LineBreakIn).
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& fileName, TSyncCall sync = nullptr);

// True when text holds a line break, which no name or value of the file can.
bool LineBreakIn(const std::string& text);

bool FileExists(const std::string& fileName);

// Replaces fileName's bytes as the settings are written: a temporary file
// beside it, flushed, renamed over it, the folder flushed, so a crash or a
// full disk leaves the old file or the new one, never a part. Keeps an old
// file's permissions. False, leaving the old file whole, on any failure.
bool ReplaceFileAtomically(const std::string& fileName, const std::string& bytes, TSyncCall sync = nullptr);

} // namespace kmfm::platform
