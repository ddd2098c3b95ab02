#pragma once
// The profile functions: one value of an initialisation (.ini) file.
#include <string>

namespace kmfm::platform {

// Longest value the reader returns; longer stored values come back cut.
inline constexpr std::size_t ProfileValueLimit = 1023;

// Section and key match without regard to case; the value is the text after
// "=" with surrounding blanks removed. A missing file, section or key gives
// defaultValue.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& fileName);

// Changes only that key's line (or adds it at the end of its section, or adds
// the section at the end of the file); every other byte stays as it was. The
// file is replaced atomically, keeping its permissions. Returns false, leaving
// the old file whole, when the file cannot be written (a read-only file, or a
// folder that takes no new file), and for a name or value
// that would break the file's lines (a line break, "]" in a section name, "="
// in a key).
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& fileName);

bool FileExists(const std::string& fileName);

} // namespace kmfm::platform
