// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Adds mission (*.mis) and recording (*.trk) files to the mission directory:
// files given as they are, and the missions and recordings packed in
// archives. Every file is read with the mission reader before it is kept,
// written whole under a temporary name, and only then given its name; a name
// already taken is never replaced without the observer's answer.
#include <string>
#include <vector>

namespace kmfm {

enum class TClashAnswer { Replace, KeepBoth, Skip };

struct TClashReply {
    TClashAnswer Answer{TClashAnswer::Skip};
    bool ForTheRest{false}; // the same answer for every later clash
};

// The caller's side of an addition; called on the thread that adds.
class TAddObserver {
public:
    virtual ~TAddObserver() = default;
    // Asked between files and between blocks of one: true ends the addition,
    // and what was added so far stays.
    virtual bool CancelRequested() = 0;
    // What is being added now ("a.mis", "sub/a.mis in pack.zip"), and how far
    // the whole addition has come, 0 ... 1.
    virtual void Working(const std::string& current, double fraction) = 0;
    // A different file named name is in the mission directory.
    virtual TClashReply AskClash(const std::string& name) = 0;
    // Moves the file at path to the desktop's Trash, or raises.
    virtual void Trash(const std::string& path) = 0;
};

// No mission pack comes near them; a hostile archive stops at them.
struct TAddLimits {
    long long EntryBytes{64LL * 1024 * 1024};
    long long ArchiveBytes{1024LL * 1024 * 1024};
    long long ArchiveEntries{100'000};
};

struct TAddSkip {
    std::string Name;   // "a.mis", "sub/a.mis in pack.zip", "notes.txt"
    std::string Reason; // "no mission flight", the reader's reason, ...
};

struct TAddResult {
    std::vector<std::string> Added; // names given in the mission directory
    int AlreadyThere{0};            // the same bytes were there already
    std::vector<TAddSkip> Skipped;  // in the order met
    bool Cancelled{false};
    // Why nothing more could be added, told once for all the files it hit
    // ("The disk is full"); empty when nothing stopped the addition.
    std::string Stopped;
    // The missions and recordings not added because of it: the one that
    // failed, those waiting for their names, and those still to come.
    int NotAdded{0};
    // The names given may not last a power cut: the system's reason why
    // the mission directory could not be flushed; empty when it was.
    std::string NotFlushed;
};

// folder: the mission directory. Raises platform::EInOutError naming it,
// before anything is read, when no file can be made there.
TAddResult AddMissions(const std::vector<std::string>& paths, const std::string& folder, TAddObserver& observer,
                       const TAddLimits& limits = {});

// True for a name that ends in ".mis" or ".trk", in any letter case.
bool IsMissionFileName(const std::string& name);

} // namespace kmfm
