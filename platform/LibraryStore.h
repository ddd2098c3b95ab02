// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The program's own record of the missions a player has started and marked:
// when each was last started, how often, whether it is a favourite, and the
// size and a hash of its bytes from its last start, so that a mission
// renamed behind the program's back can be recognised. Kept in a file of its
// own, never in the missions nor in the settings; no mission file is ever
// written here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kmfm::platform {

struct TLibraryRecord {
    std::string Path;       // the mission's full path
    int64_t LastStarted{0}; // seconds since 1970-01-01 UTC; 0 when never started
    uint32_t Starts{0};
    bool Favourite{false};
    int64_t Size{-1}; // bytes at the last start; -1 when never started
    uint64_t Hash{0}; // FileHash of those bytes
};

// The store's file: $XDG_STATE_HOME/kmfm/library (~/.local/state when the
// variable is unset or relative) when installed; beside the settings file in
// a build folder or an unpacked archive.
std::string LibraryStoreFile();

// A hash of a file's bytes (64-bit FNV-1a), read front to back; empty when the
// file cannot be read.
std::optional<uint64_t> FileHash(const std::string& path);

class TLibraryStore {
public:
    explicit TLibraryStore(std::string file) : file_{std::move(file)} {}

    // Reads the file; no file is an empty store. Does not touch the list or
    // any window, so a background job may call it. A damaged or unreadable
    // file is set aside under a new name beside it (never written over) and
    // the store starts empty; the text returned then names both files and
    // the fault, once. Nothing is returned when all is well.
    std::optional<std::string> Load();
    // The same for a reader that must change nothing (kmfm-list): a damaged
    // file is reported and left where it is, and the store starts empty.
    std::optional<std::string> LoadReadOnly();

    // Sorted by path.
    const std::vector<TLibraryRecord>& Records() const noexcept { return records_; }
    // path as Key gives it.
    const TLibraryRecord* Find(const std::string& path) const;
    // The name a mission is recorded under: its absolute path without "."
    // or ".." steps and doubled separators (links are not resolved). The
    // changes below take any path and record it under its key.
    static std::string Key(const std::string& path);

    // A start that reached the simulator at `when` (seconds since 1970 UTC):
    // one more start, and the file's size and hash as they are now.
    void RecordStart(const std::string& path, int64_t when);
    void SetFavourite(const std::string& path, bool favourite);
    // A rename, move or undo the program made: the record goes with the file
    // (and replaces any record the new name had).
    void Renamed(const std::string& from, const std::string& to);
    // Missions renamed outside the program: every record in folder (a key,
    // with its final separator) whose file is gone is offered the listed paths of the
    // same size that have no record (keys too); the first whose bytes hash alike takes
    // the record. Only files of a size some gone record has are read.
    // Returns how many records moved.
    std::size_t FindRenamed(const std::string& folder, const std::vector<std::string>& listedPaths);

    // Writes the store whole, atomically: under a lock on a file beside it,
    // the file is read again and this program's changes since its last Load
    // or Save are applied on top, so that another program's records written
    // meanwhile are kept. Raises EInOutError naming the file when it cannot
    // be written; a file found damaged meanwhile is set aside as Load does,
    // and its text returned.
    std::optional<std::string> Save();

private:
    struct TChange {
        enum class TKind { Start, Favourite, Rename } Kind;
        std::string Path;
        std::string To; // Rename
        int64_t When{0};
        int64_t Size{-1};
        uint64_t Hash{0};
        bool Favourite{false};
    };
    static void Apply(std::vector<TLibraryRecord>& records, const TChange& change);
    void Change(TChange change);

    std::string file_;
    std::vector<TLibraryRecord> records_;
    std::vector<TChange> changes_; // since the last Load or Save
    bool setAsideFailed_{false};   // a damaged file that could not be moved: never written
};

} // namespace kmfm::platform
