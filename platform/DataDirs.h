// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Where the program's own files live: its pictures and samples, and the
// player's configuration folder. Two layouts share one program file.
#include <string>

namespace kmfm::platform {

enum class TLayout {
    // A build folder or an unpacked archive: Media/, the samples and the
    // settings file beside the program, as it has always been.
    Portable,
    // Installed under a prefix: the program in P/bin, its files in
    // P/share/kmfm, the settings in the player's configuration folder.
    Installed,
};

// Decided from what lies beside the running program (ProgramPath()), so any
// prefix and an unpacked package work: Media/ beside it means portable;
// otherwise ../share/kmfm from the program's folder means installed; with
// neither it stays portable, which names the missing pictures beside it.
TLayout ProgramLayout();

// The folder that holds Media/, with a final separator: the program's folder,
// or P/share/kmfm/ when installed.
std::string ProgramDataDir();
// The bundled sample missions and recordings, with a final separator.
std::string SamplesDir();
// Where an installed program's README, changelog and copyright file are,
// P/share/doc/kmfm/ with a final separator; empty for a portable program,
// whose documents stay in its source folder.
std::string InstalledDocDir();

// The player's configuration folder, no final separator: XDG_CONFIG_HOME when
// it is an absolute path, else ~/.config (a relative value is no setting).
std::string ConfigHome();

// Makes a folder and its missing parents, each new one readable by the
// player alone, as configuration folders are. True when the folder exists
// afterwards.
bool ForceDirectories(const std::string& folder);

} // namespace kmfm::platform
