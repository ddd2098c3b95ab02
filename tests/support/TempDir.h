// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A temporary folder for one test, removed with everything in it afterwards.
// Tests never touch the real home or program folder.
#include <filesystem>
#include <string>

namespace kmfm::test {

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const noexcept { return path_; }
    // The folder as the program holds directories: with a final "/".
    std::string Dir() const { return path_.string() + "/"; }
    // Writes bytes to a file under the folder (creating sub-folders) and returns its path.
    std::string Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Folder of the built program (kmfm, kmfm-list, Media/, samples), from the
// KMFM_BIN_DIR variable that ctest sets.
std::string BinDir();
// The source tree, from KMFM_SOURCE_DIR.
std::string SourceDir();

} // namespace kmfm::test
