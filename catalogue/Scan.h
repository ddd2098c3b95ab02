// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The directory scan as a function of its inputs: the folder, the file kind,
// the filter and the reader. It touches no program-wide state, so it may run
// on any thread; several scans may run at once, each with readers of its own.
#include "catalogue/FilterSettings.h"
#include "catalogue/MisInfo.h"

#include <atomic>
#include <cstddef>
#include <functional>

namespace kmfm {

struct TScanOutcome {
    TMisEntries Entries;                // accepted, in listing order
    std::vector<TScanFailure> Failures; // in listing order
    bool Cancelled{false};              // stopped early: Entries and Failures are partial
};

// Shared between a running scan and the thread that waits for it: the scan
// counts what it has listed and read, and stops soon after Cancel().
class TScanControl {
public:
    void Cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const noexcept { return cancelled_.load(std::memory_order_relaxed); }
    std::size_t Listed() const noexcept { return listed_.load(std::memory_order_relaxed); }
    std::size_t Read() const noexcept { return read_.load(std::memory_order_relaxed); }

    void SetListed(std::size_t n) noexcept { listed_.store(n, std::memory_order_relaxed); }
    void AddRead(std::size_t n) noexcept { read_.fetch_add(n, std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<std::size_t> listed_{0};
    std::atomic<std::size_t> read_{0};
};

// Takes each accepted entry, in listing order, as soon as the scan has it.
using TScanSink = std::function<void(TMisInfo&& entry)>;

struct TScanOptions {
    // Files read at once. 1 reads them one after another with the caller's
    // reader; more read them on up to that many threads, the calling one
    // among them (with the caller's reader; the others with readers of their
    // own), and no more threads than one for every 64 files. The outcome is
    // the same either way.
    unsigned Threads{1};
    TScanControl* Control{nullptr};
    // When set, the entries go here one by one instead of into the outcome
    // (whose Entries then stay empty); the sink runs on the calling thread.
    TScanSink Sink{};
    // Also the files of every folder below the directory (see
    // platform::ListTreeFiles), each entry named by its path relative to the
    // directory ("Campaign 1/m01.mis"), in the listing's order applied to
    // that path. A subfolder that cannot be listed is a failure named by its
    // relative path with a final separator ("Locked/").
    bool Subfolders{false};
};

// The threads worth starting for a scan on this machine: about one per core,
// at most MaxScanThreads (the reads wait on the disk or the network more than
// on the processor, so a few more than the cores would not hurt, but a folder
// on one disk gains nothing past that).
inline constexpr unsigned MaxScanThreads = 16;
unsigned DefaultScanThreads();

// Lists directory (a folder with a final separator) for kind, loads every
// match with a reader, and keeps the entries of files with a mission flight
// that filter accepts. A file that fails to load is recorded and the scan
// goes on; only running out of memory ends it (raised).
TScanOutcome Scan(const std::string& directory, TFileKind kind, const TFilterSettings& filter, TMission& reader,
                  const TScanOptions& options = {});

} // namespace kmfm
