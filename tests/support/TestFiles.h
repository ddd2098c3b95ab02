// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Small file helpers shared by the settings tests.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kmfm::test {

// The whole file as bytes; throws when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);
// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
// Root ignores permission bits, so tests that rely on them skip under root.
bool RunningAsRoot();
// Runs check as an ordinary user, so that permission bits count: directly when
// not root, else in a child process that has given up root for "nobody".
// Empty when root could not be given up. Whatever check touches must be
// reachable by that user.
std::optional<bool> AsOrdinaryUser(const std::function<bool()>& check);

} // namespace kmfm::test
