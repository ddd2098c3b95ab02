// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "adding/AddMissions.h"

#include "adding/ArchiveReader.h"
#include "mission/TMission.h"
#include "platform/Errors.h"
#include "platform/InputFile.h"
#include "platform/NewFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <optional>

namespace kmfm {

namespace {

constexpr std::size_t CopyBlockSize = 64 * 1024;
// Files written before one flush makes them all durable (each holds a
// descriptor until it is named).
constexpr std::size_t FilesPerFlush = 256;
constexpr const char* NoMissionFlight = "no mission flight";
constexpr const char* EncryptedArchive = "the archive is encrypted (protected by a password), which cannot be "
                                         "unpacked here";
constexpr const char* NoKnownFormat = "not a mission, a recording or an archive";
// Names of archives that may come inside one; they are not opened.
constexpr std::array<const char*, 12> ArchiveExtensions{".zip", ".7z", ".rar", ".tar", ".tgz", ".gz",
                                                        ".bz2", ".xz", ".zst", ".lz4", ".lz",  ".tbz2"};

// Thrown by CheckCancel and caught in AddAll. It does not derive from std::exception, so the
// handlers for file and archive errors on the way let it pass.
struct TCancelled {};

// The archive cannot go on: a limit was reached or it is damaged.
struct TArchiveStop {
    std::string Reason;
};

// An archive entry loses its folders here, so "camp/day.mis" lands in the target folder as
// "day.mis". A path that ends in a separator gives an empty name, which IsMissionFileName turns
// down.
std::string BaseName(const std::string& path)
{
    // Archives made on Windows may separate folders with backslashes.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keep catches every std::exception in one handler, so the kind is looked up at run time.
std::string ReasonOf(const std::exception& e)
{
    if (const auto* io = dynamic_cast<const platform::EInOutError*>(&e))
        return io->Reason();
    return e.what();
}

std::string MiB(long long bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

// Uses the largest unit that divides the number exactly, so a limit is never shown rounded:
// 1073741824 gives "1 GiB", 1610612736 gives "1536 MiB" and 1000 gives "1000 bytes".
std::string Bytes(long long bytes)
{
    if (bytes % (1024LL * 1024 * 1024) == 0)
        return std::to_string(bytes / (1024LL * 1024 * 1024)) + " GiB";
    if (bytes % (1024 * 1024) == 0)
        return MiB(bytes);
    return std::to_string(bytes) + " bytes";
}

std::string Thousands(long long n)
{
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is still to come: for 1234567 that
        // is before index 1 (six left) and index 4 (three left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// "Name (2).mis" for "Name.mis".
std::string NumberedName(const std::string& name, int number)
{
    // Only the last dot counts: "a.b.mis" becomes "a.b (2).mis". A name without a dot gets the
    // number at its end.
    const auto dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string{} : name.substr(dot);
    return stem + " (" + std::to_string(number) + ")" + extension;
}

bool EndsWithAnyCase(const std::string& name, const std::string& ending)
{
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool IsArchiveName(const std::string& name)
{
    return std::any_of(ArchiveExtensions.begin(), ArchiveExtensions.end(),
                       [&](const char* extension) { return EndsWithAnyCase(name, extension); });
}

bool HasControlCharacters(const std::string& name)
{
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed and would
    // pass as smaller than 32.
    return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

class TAdder {
public:
    TAdder(const std::string& folder, TAddObserver& observer, const TAddLimits& limits)
        : folder_{folder}, observer_{observer}, limits_{limits}
    {
    }

    void AddAll(const std::vector<std::string>& paths)
    {
        platform::RemoveStaleNewFiles(folder_);
        for (const std::string& path : paths) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                total_ += st.st_size;
        }
        try {
            for (const std::string& path : paths) {
                CheckCancel();
                AddOne(path);
            }
            Drain();
        } catch (const TCancelled&) {
            // What has its name stays; the files still waiting for theirs
            // go with their temporary files.
            result_.Cancelled = true;
            pending_.clear();
        }
        // The files' own flushes keep their bytes; this one keeps their names.
        if (const int error = folder_.FlushError(); error != 0 && !result_.Added.empty())
            result_.NotFlushed = std::strerror(error);
    }

    // Moves the result out, so it is to be called once, after AddAll.
    TAddResult Result() { return std::move(result_); }

private:
    void CheckCancel()
    {
        if (observer_.CancelRequested())
            throw TCancelled{};
    }

    void Report(const std::string& current, long long position)
    {
        // With 200 bytes in total, 50 done and position 50 in the current input, this gives 0.5.
        // The clamp is needed because the inputs can change size after they were added up, and
        // inputs that are not regular files are missing from the total.
        const double fraction = total_ > 0 ? static_cast<double>(done_ + position) / static_cast<double>(total_) : 0.0;
        lastFraction_ = std::clamp(fraction, 0.0, 1.0);
        observer_.Working(current, lastFraction_);
    }

    // Skips are told in the order the files were met: the files before
    // this one get their names first.
    void Skip(const std::string& name, const std::string& reason)
    {
        Drain();
        Record(name, reason);
    }
    void Record(const std::string& name, const std::string& reason) { result_.Skipped.push_back({name, reason}); }

    // A failure of the mission directory itself ends the writing: a full
    // disk or a removed folder would fail every later file the same way.
    // It is told once, and the missions still to come are only counted.
    std::string StopReason(int error) const
    {
        if (error == ENOSPC)
            return "The disk is full";
        if (error == EDQUOT)
            return "Your quota on the disk is used up";
        if (folder_.Gone())
            return "The mission directory " + folder_.Path() + " is gone";
        return {};
    }
    void Failed(const std::string& shown, int error, const std::string& reason)
    {
        if (!stopped_) {
            const std::string stop = StopReason(error);
            if (stop.empty()) {
                Skip(shown, reason);
                return;
            }
            // The files written before this one are whole: they get their
            // names if they still can.
            Drain();
            Stop(stop);
        }
        ++result_.NotAdded;
    }
    void Failed(const std::string& shown, const platform::EInOutError& e) { Failed(shown, ErrnoOf(e), e.Reason()); }
    // The same for a file whose turn it is: those before it have their names.
    void FailedInOrder(const std::string& shown, int error, const std::string& reason)
    {
        if (!stopped_) {
            const std::string stop = StopReason(error);
            if (stop.empty()) {
                Record(shown, reason);
                return;
            }
            Stop(stop);
        }
        ++result_.NotAdded;
    }
    void Stop(const std::string& reason)
    {
        stopped_ = true;
        result_.Stopped = reason;
    }
    static int ErrnoOf(const platform::EInOutError& e)
    {
        return e.SystemError() != 0 ? e.SystemError() : e.ErrorCode();
    }

    void AddOne(const std::string& path)
    {
        const std::string name = BaseName(path);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            try {
                platform::RaiseInOutError(errno, path);
            } catch (const platform::EInOutError& e) {
                Skip(name, e.Reason());
            }
            return;
        }
        if (S_ISDIR(st.st_mode)) {
            Skip(name, "a folder, not a file");
            return;
        }
        // A FIFO would be waited on for ever, a device read without end.
        if (!S_ISREG(st.st_mode)) {
            Skip(name, platform::EInOutError::ReasonText(platform::EInOutError::NotRegularFile));
            return;
        }
        if (IsMissionFileName(name)) {
            AddPlainFile(path, name);
        } else {
            AddArchive(path, name);
        }
        if (S_ISREG(st.st_mode))
            done_ += st.st_size;
    }

    void AddPlainFile(const std::string& path, const std::string& name)
    {
        if (stopped_) {
            ++result_.NotAdded;
            return;
        }
        Report(name, 0);
        std::optional<platform::TInputFile> input;
        try {
            input.emplace(path);
        } catch (const platform::EInOutError& e) {
            Skip(name, e.Reason());
            return;
        }
        if (input->Size() > limits_.EntryBytes) {
            Skip(name, "larger than " + Bytes(limits_.EntryBytes) + ", which no mission file is");
            return;
        }
        std::unique_ptr<platform::TNewFile> file;
        try {
            // The folder may have stopped taking files since the addition
            // began (a mount made read-only, a full quota).
            file = std::make_unique<platform::TNewFile>(folder_);
            for (;;) {
                CheckCancel();
                const std::size_t got = input->Read(buffer_, sizeof buffer_);
                if (got == 0)
                    break;
                if (file->Size() + static_cast<long long>(got) > limits_.EntryBytes) {
                    Skip(name, "larger than " + Bytes(limits_.EntryBytes) + ", which no mission file is");
                    return;
                }
                file->Write(buffer_, got);
            }
        } catch (const platform::EInOutError& e) {
            Failed(name, e);
            return;
        }
        Keep(std::move(file), name, name);
    }

    void AddArchive(const std::string& path, const std::string& archiveName)
    {
        Report(archiveName, 0);
        TArchiveReader archive;
        try {
            if (!archive.Open(path)) {
                Skip(archiveName, NoKnownFormat);
                return;
            }
        } catch (const EArchiveError& e) {
            Skip(archiveName, e.Kind() == EArchiveError::TKind::Damaged ? e.what() : ArchiveErrorReason(e, ""));
            return;
        } catch (const platform::EInOutError& e) {
            Skip(archiveName, e.Reason());
            return;
        }
        try {
            ReadEntries(archive, archiveName);
        } catch (const TArchiveStop& stop) {
            Skip(archiveName, stop.Reason);
        }
    }

    void ReadEntries(TArchiveReader& archive, const std::string& archiveName)
    {
        long long entries = 0;
        long long bytes = 0;
        bool missionNamed = false;
        bool archiveInside = false;
        TArchiveReader::TEntry entry;
        for (;;) {
            CheckCancel();
            try {
                if (!archive.Next(entry)) {
                    if (entries == 0 && archive.OnlyZeros())
                        Skip(archiveName, NoKnownFormat);
                    else if (!missionNamed)
                        Skip(archiveName, archiveInside ? "nothing in it is a mission or a recording; archives "
                                                          "inside an archive are not opened"
                                                        : "nothing in it is a mission or a recording");
                    return;
                }
            } catch (const EArchiveError& e) {
                throw TArchiveStop{ArchiveErrorReason(e, "")};
            }
            if (++entries > limits_.ArchiveEntries)
                throw TArchiveStop{"more than " + Thousands(limits_.ArchiveEntries) +
                                   " entries; the archive was read no further"};
            const std::string name = BaseName(entry.Path);
            if (!IsMissionFileName(name)) {
                archiveInside =
                    archiveInside || (entry.Type == TArchiveReader::TEntryType::RegularFile && IsArchiveName(name));
                PassOver(archive, entry, bytes);
                continue;
            }
            missionNamed = true;
            const std::string shown = entry.Path + " in " + archiveName;
            if (entry.Type == TArchiveReader::TEntryType::Link) {
                Skip(shown, "a link, not a file");
                PassOver(archive, entry, bytes);
                continue;
            }
            if (entry.Type != TArchiveReader::TEntryType::RegularFile) {
                Skip(shown, "not a regular file");
                PassOver(archive, entry, bytes);
                continue;
            }
            if (HasControlCharacters(name)) {
                Skip(shown, "its name holds control characters");
                PassOver(archive, entry, bytes);
                continue;
            }
            if (entry.Encrypted)
                throw TArchiveStop{EncryptedArchive};
            if (entry.SizeKnown && entry.Size > limits_.EntryBytes)
                throw EntryTooLarge(entry.Path);
            if (entry.SizeKnown && bytes + entry.Size > limits_.ArchiveBytes)
                throw ArchiveTooLarge();
            if (stopped_) {
                ++result_.NotAdded;
                continue;
            }
            Report(shown, archive.Position());
            std::unique_ptr<platform::TNewFile> file;
            try {
                file = std::make_unique<platform::TNewFile>(folder_);
                for (;;) {
                    CheckCancel();
                    const std::size_t got = archive.Read(buffer_, sizeof buffer_);
                    if (got == 0)
                        break;
                    bytes += static_cast<long long>(got);
                    if (file->Size() + static_cast<long long>(got) > limits_.EntryBytes)
                        throw EntryTooLarge(entry.Path);
                    if (bytes > limits_.ArchiveBytes)
                        throw ArchiveTooLarge();
                    file->Write(buffer_, got);
                }
            } catch (const EArchiveError& e) {
                throw TArchiveStop{ArchiveErrorReason(e, entry.Path)};
            } catch (const platform::EInOutError& e) {
                Failed(shown, e);
                continue;
            }
            Keep(std::move(file), name, shown);
        }
    }

    // Folders, read-me files, pictures: not what is asked for, but passing
    // over them costs their unpacking too, so they count towards the
    // archive's limit, and a cancel is seen while it lasts. An entry whose
    // size the archive does not tell (a zip cut short before its directory)
    // is read through, so its size is what it unpacks to.
    void PassOver(TArchiveReader& archive, const TArchiveReader::TEntry& entry, long long& bytes)
    {
        if (entry.SizeKnown && bytes + entry.Size > limits_.ArchiveBytes)
            throw ArchiveTooLarge();
        // What the library skips for a link or a folder is what it says.
        if (entry.Type != TArchiveReader::TEntryType::RegularFile) {
            bytes += entry.SizeKnown ? entry.Size : 0;
            return;
        }
        try {
            for (;;) {
                CheckCancel();
                const std::size_t got = archive.Read(buffer_, sizeof buffer_);
                if (got == 0)
                    return;
                bytes += static_cast<long long>(got);
                if (bytes > limits_.ArchiveBytes)
                    throw ArchiveTooLarge();
            }
        } catch (const EArchiveError& e) {
            // Damage in a file not taken still ends the archive: what comes
            // after it cannot be trusted.
            throw TArchiveStop{ArchiveErrorReason(e, entry.Path)};
        }
    }

    static std::string ArchiveErrorReason(const EArchiveError& e, const std::string& at)
    {
        if (e.Kind() == EArchiveError::TKind::Encrypted)
            return EncryptedArchive;
        if (e.Kind() == EArchiveError::TKind::CutShort)
            return at.empty() ? "the archive is cut short; read no further"
                              : "the archive is cut short at " + at + "; read no further";
        return (at.empty() ? std::string{"damaged archive, read no further: "}
                           : "damaged archive at " + at + ", read no further: ") +
               e.what();
    }

    TArchiveStop EntryTooLarge(const std::string& entryPath) const
    {
        return {entryPath + " is larger than " + Bytes(limits_.EntryBytes) +
                ", which no mission file is; the archive was read no further"};
    }
    TArchiveStop ArchiveTooLarge() const
    {
        return {"holds more than " + Bytes(limits_.ArchiveBytes) + "; the archive was read no further"};
    }

    // The file is written; it is kept when the reader takes it and, once it
    // is on the disk, its name is free or the observer's answer makes room
    // for it. Several files are made durable by one flush, and the files
    // are named in their order.
    void Keep(std::unique_ptr<platform::TNewFile> file, const std::string& name, const std::string& shown)
    {
        if (stopped_) {
            ++result_.NotAdded;
            return;
        }
        {
            TMission mission;
            try {
                mission.Load(file->ReadPath());
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& e) {
                Skip(shown, ReasonOf(e));
                return;
            }
            if (mission.WingSize == 0) {
                Skip(shown, NoMissionFlight);
                return;
            }
        }
        pending_.push_back({std::move(file), name, shown, false});
        // A name that is taken asks the player now, not once more files
        // have come.
        if (pending_.size() >= FilesPerFlush || folder_.Holds(name))
            Drain();
    }

    // One flush of the mission directory's whole file system makes the
    // bytes of every waiting file durable at once, where a flush of each
    // costs a disk commit apiece. It reports a failed write of any file on
    // it since the folder was opened; then each file is flushed on its own,
    // so that one file's failure, or another program's, is never taken for
    // all of them, nor a failure for a flush that worked.
    void FlushPending()
    {
        if (folder_.FlushFileSystemError() != 0)
            return;
        for (TPending& waiting : pending_)
            waiting.Durable = true;
    }

    void PlaceOldest()
    {
        TPending oldest = std::move(pending_.front());
        pending_.pop_front();
        // A file gets its name only once its bytes are on the disk: a power
        // cut never leaves a named file with holes in it.
        const int error = oldest.Durable ? 0 : oldest.File->FlushError();
        if (error != 0) {
            FailedInOrder(oldest.Shown, error, std::strerror(error));
            return;
        }
        try {
            Place(*oldest.File, oldest.Name, oldest.Shown);
        } catch (const platform::EInOutError& e) {
            FailedInOrder(oldest.Shown, ErrnoOf(e), e.Reason());
        }
    }

    void Drain()
    {
        if (!pending_.empty())
            FlushPending();
        while (!pending_.empty()) {
            CheckCancel();
            PlaceOldest();
        }
    }

    void Place(platform::TNewFile& file, const std::string& name, const std::string& shown)
    {
        // Place can still return false after Holds found the name free, if another file takes it
        // in between; the clash is then handled below.
        if (!folder_.Holds(name) && file.Place(name)) {
            result_.Added.push_back(name);
            return;
        }
        if (file.SameAs(name)) {
            ++result_.AlreadyThere;
            return;
        }
        TClashAnswer answer;
        // The question is about this file, whatever is being read meanwhile.
        observer_.Working(shown, lastFraction_);
        // An answer given for the rest holds until the end of the addition, across archives and
        // loose files.
        if (answerForTheRest_) {
            answer = *answerForTheRest_;
        } else {
            const TClashReply reply = observer_.AskClash(name);
            answer = reply.Answer;
            if (reply.ForTheRest)
                answerForTheRest_ = answer;
        }
        switch (answer) {
        case TClashAnswer::Skip: Record(shown, "a different file named " + name + " is already there"); return;
        // The old file goes first. If that fails it stays, and the new one is recorded as skipped.
        // The path is joined without a separator, so Path() has to end in one.
        case TClashAnswer::Replace: try { observer_.Trash(folder_.Path() + name);
            } catch (const std::exception& e) {
                Record(shown, std::string{"the file already there could not be moved to the Trash: "} + e.what());
                return;
            }
            if (file.Place(name))
                result_.Added.push_back(name);
            else
                Record(shown, "another file took the name " + name + " meanwhile");
            return;
        case TClashAnswer::KeepBoth:
            // If "Day.mis" and "Day (2).mis" exist, the file becomes "Day (3).mis", and that name
            // is what Added lists.
            for (int number = 2;; ++number) {
                const std::string numbered = NumberedName(name, number);
                if (!folder_.Holds(numbered) && file.Place(numbered)) {
                    result_.Added.push_back(numbered);
                    return;
                }
            }
        }
    }

    platform::TFolder folder_;
    TAddObserver& observer_;
    const TAddLimits limits_;
    TAddResult result_;
    std::optional<TClashAnswer> answerForTheRest_;
    struct TPending {
        std::unique_ptr<platform::TNewFile> File;
        std::string Name;
        std::string Shown;
        bool Durable; // its bytes are on the disk
    };
    std::deque<TPending> pending_;
    bool stopped_{false};
    long long total_{0};
    long long done_{0};
    double lastFraction_{0};
    // One buffer serves loose files and archive entries alike, since only one is read at a time.
    unsigned char buffer_[CopyBlockSize];
};

} // namespace

bool IsMissionFileName(const std::string& name)
{
    // Shorter names would make size() - 4 wrap around and substr throw.
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mis" || extension == ".trk";
}

TAddResult AddMissions(const std::vector<std::string>& paths, const std::string& folder, TAddObserver& observer,
                       const TAddLimits& limits)
{
    platform::CheckFolderWritable(folder);
    // On the heap because the object contains the 64 KiB copy buffer.
    auto adder = std::make_unique<TAdder>(folder, observer, limits);
    adder->AddAll(paths);
    return adder->Result();
}

} // namespace kmfm
