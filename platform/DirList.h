#pragma once
// Wildcard directory listing: the first/next-match listing the catalogue is
// written against, over readdir.
#include <string>
#include <vector>

namespace kmfm::platform {

// searchPath is a folder followed by a wildcard pattern ("/x/Mission/*.mis").
// Returns the names (without folder) of the regular files, and links to them,
// whose names match the pattern without regard to letter case ("*" any run of
// characters, "?" one character). Folders and other non-files never match.
// Order: by name with letters upper-cased, then byte by byte: alphabetical
// without regard to case, as players expect, and still one fixed order for
// names that differ only in case. A folder that does not exist or
// cannot be listed gives no names and no error.
std::vector<std::string> ListMatchingFiles(const std::string& searchPath);

// The order of ListMatchingFiles: names compared with ASCII letters
// upper-cased, then byte by byte.
bool ListingOrder(const std::string& a, const std::string& b);

// True when name matches the wildcard pattern, ignoring ASCII letter case.
bool MatchesWildcard(const std::string& name, const std::string& pattern);

} // namespace kmfm::platform
