#pragma once
// Small file helpers shared by the settings tests.
#include <filesystem>
#include <string>
#include <vector>

namespace kmfm::test {

// The whole file as bytes; throws when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);
// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
// Root ignores permission bits, so tests that rely on them skip under root.
bool RunningAsRoot();

} // namespace kmfm::test
