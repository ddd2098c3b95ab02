// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/LibraryStore.h"

#include "platform/CompilerWarnings.h"

#include "platform/DataDirs.h"
#include "platform/Errors.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/SimulatorChoice.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm::platform {

namespace {

// The first line of every store; a later layout gets a new number.
constexpr std::string_view Header = "kmfm-library 1\n";

bool ByPath(const TLibraryRecord& a, const TLibraryRecord& b)
{
    return a.Path < b.Path;
}

std::vector<TLibraryRecord>::iterator Lower(std::vector<TLibraryRecord>& records, const std::string& path)
{
    return std::lower_bound(records.begin(), records.end(), path,
                            [](const TLibraryRecord& r, const std::string& p) { return r.Path < p; });
}

TLibraryRecord& Take(std::vector<TLibraryRecord>& records, const std::string& path)
{
    auto at = Lower(records, path);
    if (at == records.end() || at->Path != path) {
        at = records.insert(at, TLibraryRecord{});
        at->Path = path;
    }
    return *at;
}

// A path may hold any byte but NUL: "\" and the line break are escaped.
void AppendPath(std::string& out, const std::string& path)
{
    for (const char c : path) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
}

bool UnescapePath(std::string_view text, std::string& path)
{
    if (text.find('\\') == std::string_view::npos) {
        path.assign(text);
        return !path.empty();
    }
    path.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            path += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        if (text[i] == '\\')
            path += '\\';
        else if (text[i] == 'n')
            path += '\n';
        else
            return false;
    }
    return !path.empty();
}

// A number and the tab after it.
template <class T>
bool Field(std::string_view& line, T& value, int base = 10)
{
    const char* const end = line.data() + line.size();
    const auto [stop, error] = std::from_chars(line.data(), end, value, base);
    if (error != std::errc{} || stop == line.data() || stop == end || *stop != '\t')
        return false;
    line.remove_prefix(static_cast<std::size_t>(stop - line.data()) + 1);
    return true;
}

// Records sorted by path, each folder's run under a line of its own (a path
// that starts with "/", with its final separator), each record then naming
// only its file: a third of the bytes of whole paths, so loading 100,000 takes
// a few milliseconds.
std::string Text(const std::vector<TLibraryRecord>& records)
{
    std::string out{Header};
    out.reserve(records.size() * 48);
    char number[24];
    const auto put = [&](auto value, int base = 10) {
        const auto end = std::to_chars(number, number + sizeof number, value, base).ptr;
        out.append(number, end);
        out += '\t';
    };
    std::string_view folder;
    for (const TLibraryRecord& r : records) {
        const std::size_t slash = r.Path.rfind('/');
        if (slash == std::string::npos)
            continue; // not a key: no mission can have it
        const std::string_view here = std::string_view{r.Path}.substr(0, slash + 1);
        if (here != folder) {
            folder = here;
            AppendPath(out, std::string{folder});
            out += '\n';
        }
        put(r.Starts);
        put(r.LastStarted);
        put(r.Favourite ? 1 : 0);
        put(r.Size);
        put(r.Hash, 16);
        AppendPath(out, r.Path.substr(slash + 1));
        out += '\n';
    }
    return out;
}

enum class TRead { Fine, Missing, Damaged };

// Reads file into records; on Damaged, fault says why.
TRead ReadStore(const std::string& file, std::vector<TLibraryRecord>& records, std::string& fault)
{
    records.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return TRead::Missing;
        fault = std::generic_category().message(errno);
        return TRead::Damaged;
    }
    struct stat st {};
    std::size_t room = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536;
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(room);
    std::size_t got = 0;
    for (;;) {
        if (got == room) {
            // Grown since the look at its size.
            std::unique_ptr<char[]> more = std::make_unique_for_overwrite<char[]>(room * 2);
            std::memcpy(more.get(), bytes.get(), got);
            bytes = std::move(more);
            room *= 2;
        }
        const ssize_t n = ::read(fd, bytes.get() + got, room - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fault = std::generic_category().message(errno);
            ::close(fd);
            return TRead::Damaged;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::string_view text{bytes.get(), got};
    if (text.substr(0, Header.size()) != Header) {
        fault = "not a library file of this program";
        return TRead::Damaged;
    }
    text.remove_prefix(Header.size());
    records.reserve(got / 32); // a record line takes 36 bytes or more
    std::size_t lineNo = 1;
    bool sorted = true;
    std::string folder;
    std::string name;
    std::string previousName;
    bool newFolder = false;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            fault = "line " + std::to_string(lineNo) + " is cut short";
            return TRead::Damaged;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.front() == '/') {
            if (!UnescapePath(line, folder) || folder.back() != '/') {
                fault = "line " + std::to_string(lineNo) + " is not a folder";
                return TRead::Damaged;
            }
            newFolder = true;
            continue;
        }
        TLibraryRecord r;
        int favourite = 0;
        if (folder.empty() || !Field(line, r.Starts) || !Field(line, r.LastStarted) || !Field(line, favourite) ||
            !Field(line, r.Size) || !Field(line, r.Hash, 16) || favourite < 0 || favourite > 1 ||
            !UnescapePath(line, name) || name.find('/') != std::string::npos) {
            fault = "line " + std::to_string(lineNo) + " cannot be read";
            return TRead::Damaged;
        }
        r.Path.reserve(folder.size() + name.size());
        r.Path.append(folder).append(name);
        r.Favourite = favourite == 1;
        // Within one folder's run the names alone tell the order.
        if (!records.empty() && !(newFolder ? records.back().Path < r.Path : previousName < name))
            sorted = false;
        newFolder = false;
        std::swap(previousName, name);
        records.push_back(std::move(r));
    }
    if (!sorted) {
        // Written by hand, perhaps: the order is ours to restore; a path twice
        // keeps its last record.
        std::stable_sort(records.begin(), records.end(), ByPath);
        std::vector<TLibraryRecord> unique;
        for (TLibraryRecord& r : records) {
            if (!unique.empty() && unique.back().Path == r.Path)
                unique.back() = std::move(r);
            else
                unique.push_back(std::move(r));
        }
        records = std::move(unique);
    }
    return TRead::Fine;
}

// Moves a damaged store out of the way under a name no file has yet.
std::optional<std::string> SetAside(const std::string& file)
{
    for (int n = 1; n < 1000; ++n) {
        KMFM_GCC12_FALSE_RESTRICT_BEGIN
        const std::string aside = file + ".damaged" + (n == 1 ? std::string{} : "-" + std::to_string(n));
        KMFM_GCC12_FALSE_RESTRICT_END
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

class TLockFile {
public:
    explicit TLockFile(const std::string& file)
    {
        const std::string name = file + ".lock";
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            RaiseInOutError(errno, name);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                RaiseInOutError(error, name);
            }
        }
    }
    ~TLockFile() { ::close(fd_); } // closing lets go of the lock
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

private:
    int fd_{-1};
};

} // namespace

std::string LibraryStoreFile()
{
    if (ProgramLayout() != TLayout::Installed)
        return ProgramSettingsFolder() + "kmfm-library";
    std::string state;
    if (const char* fromEnv = std::getenv("XDG_STATE_HOME"); fromEnv && *fromEnv == '/')
        state = ExcludeTrailingPathDelimiter(fromEnv);
    else
        state = HomeDir() + "/.local/state";
    return state + "/kmfm/library";
}

std::optional<uint64_t> FileHash(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    uint64_t hash = 14695981039346656037ULL;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ULL;
    }
    ::close(fd);
    return hash;
}

std::optional<std::string> TLibraryStore::LoadReadOnly()
{
    changes_.clear();
    std::string fault;
    if (ReadStore(file_, records_, fault) != TRead::Damaged)
        return std::nullopt;
    records_.clear();
    setAsideFailed_ = true;
    return "The library " + file_ + " cannot be used (" + fault + ")";
}

std::string TLibraryStore::Key(const std::string& path)
{
    std::error_code error;
    std::filesystem::path p = std::filesystem::absolute(path, error);
    if (error)
        p = path;
    return p.lexically_normal().string();
}

std::optional<std::string> TLibraryStore::Load()
{
    changes_.clear();
    std::string fault;
    if (ReadStore(file_, records_, fault) != TRead::Damaged)
        return std::nullopt;
    records_.clear();
    const std::optional<std::string> aside = SetAside(file_);
    if (!aside) {
        setAsideFailed_ = true;
        return "The library " + file_ + " cannot be used (" + fault +
               ") and cannot be moved aside; starts and favourites are not kept until it is mended or removed";
    }
    return "The library " + file_ + " cannot be used (" + fault + "); it was kept as " + *aside +
           " and a new one is started";
}

const TLibraryRecord* TLibraryStore::Find(const std::string& path) const
{
    const auto at = std::lower_bound(records_.begin(), records_.end(), path,
                                     [](const TLibraryRecord& r, const std::string& p) { return r.Path < p; });
    return at != records_.end() && at->Path == path ? &*at : nullptr;
}

void TLibraryStore::Apply(std::vector<TLibraryRecord>& records, const TChange& c)
{
    switch (c.Kind) {
    case TChange::TKind::Start: {
        TLibraryRecord& r = Take(records, c.Path);
        ++r.Starts;
        r.LastStarted = std::max(r.LastStarted, c.When);
        r.Size = c.Size;
        r.Hash = c.Hash;
        break;
    }
    case TChange::TKind::Favourite: Take(records, c.Path).Favourite = c.Favourite; break;
    case TChange::TKind::Rename: {
        const auto from = Lower(records, c.Path);
        if (from == records.end() || from->Path != c.Path || c.Path == c.To)
            break;
        TLibraryRecord moved = std::move(*from);
        records.erase(from);
        moved.Path = c.To;
        Take(records, c.To) = std::move(moved);
        break;
    }
    }
}

void TLibraryStore::Change(TChange change)
{
    Apply(records_, change);
    changes_.push_back(std::move(change));
}

void TLibraryStore::RecordStart(const std::string& path, int64_t when)
{
    TChange c{TChange::TKind::Start, Key(path), {}, when};
    if (const std::optional<uint64_t> hash = FileHash(path)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            c.Size = st.st_size;
            c.Hash = *hash;
        }
    }
    Change(std::move(c));
}

void TLibraryStore::SetFavourite(const std::string& path, bool favourite)
{
    TChange c{TChange::TKind::Favourite, Key(path), {}};
    c.Favourite = favourite;
    Change(std::move(c));
}

void TLibraryStore::Renamed(const std::string& from, const std::string& to)
{
    TChange c{TChange::TKind::Rename, Key(from), Key(to)};
    Change(std::move(c));
}

std::size_t TLibraryStore::FindRenamed(const std::string& folder, const std::vector<std::string>& listedPaths)
{
    std::vector<std::string> listed = listedPaths;
    std::sort(listed.begin(), listed.end());
    // Records in the folder whose files are no longer listed, by size.
    std::multimap<int64_t, const TLibraryRecord*> gone;
    for (auto r = Lower(records_, folder); r != records_.end() && r->Path.compare(0, folder.size(), folder) == 0; ++r) {
        if (r->Size >= 0 && !std::binary_search(listed.begin(), listed.end(), r->Path))
            gone.emplace(r->Size, &*r);
    }
    if (gone.empty())
        return 0;
    std::vector<std::pair<std::string, std::string>> moves;
    for (const std::string& path : listed) {
        if (Find(path) != nullptr)
            continue;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            continue;
        auto [first, last] = gone.equal_range(st.st_size);
        if (first == last)
            continue;
        const std::optional<uint64_t> hash = FileHash(path);
        if (!hash)
            continue;
        for (auto g = first; g != last; ++g) {
            if (g->second->Hash == *hash) {
                moves.emplace_back(g->second->Path, path);
                gone.erase(g);
                break;
            }
        }
        if (gone.empty())
            break;
    }
    // The pointers into records_ are done with: now the records may move.
    for (const auto& [from, to] : moves)
        Renamed(from, to);
    return moves.size();
}

std::optional<std::string> TLibraryStore::Save()
{
    if (setAsideFailed_)
        return std::nullopt;
    const std::string folder = ExtractFilePath(file_);
    if (!folder.empty() && !ForceDirectories(folder))
        RaiseInOutError(EACCES, folder);
    const TLockFile lock{file_};
    std::vector<TLibraryRecord> latest;
    std::string fault;
    std::optional<std::string> report;
    if (ReadStore(file_, latest, fault) == TRead::Damaged) {
        latest.clear();
        const std::optional<std::string> aside = SetAside(file_);
        if (!aside) {
            setAsideFailed_ = true;
            return "The library " + file_ + " cannot be used (" + fault +
                   ") and cannot be moved aside; starts and favourites are not kept until it is mended or removed";
        }
        report = "The library " + file_ + " cannot be used (" + fault + "); it was kept as " + *aside +
                 " and a new one is started";
    }
    for (const TChange& c : changes_)
        Apply(latest, c);
    if (!ReplaceFileAtomically(file_, Text(latest)))
        throw EInOutError(EInOutError::DiskReadError, "The library cannot be written", file_);
    records_ = std::move(latest);
    changes_.clear();
    return report;
}

} // namespace kmfm::platform
