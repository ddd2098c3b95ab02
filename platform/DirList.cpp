// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/DirList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace kmfm::platform {

namespace {

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Iterative matcher with one back-tracking point per '*': linear enough for
// file names and never recursive, whatever the pattern.
bool MatchFrom(const char* name, const char* pattern)
{
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern != '\0' && UpperAscii(*pattern) == UpperAscii(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// A regular file, or a link that leads to one. Only these are looked at with
// stat: d_type answers for everything else without another system call.
bool IsRegularFile(int dirFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_REG: return true;
    case DT_UNKNOWN:
    case DT_LNK: {
        struct stat st {};
        return fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    default: return false;
    }
}

} // namespace

// Upper-cased names first, then the bytes themselves, so "a.mis" and "A.mis"
// still come in one fixed order. The listing's own sort asks only about names
// that are alike in 8 bytes of their keys (see Sort), so equal bytes are skipped
// before any case folding.
bool ListingOrder(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    const char* const pa = a.data();
    const char* const pb = b.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const auto ua = static_cast<unsigned char>(UpperAscii(pa[i]));
        const auto ub = static_cast<unsigned char>(UpperAscii(pb[i]));
        if (ua != ub)
            return ua < ub;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

namespace {

// Four bytes of a name from `from` on, upper-cased, as a big-endian word
// padded with zeros (no name holds a NUL, so a shorter name comes first, as
// ListingOrder has it). For names that are alike before `from`, comparing
// two such words gives ListingOrder's answer whenever the names differ in
// them, which for most folders is nearly every time, without a look at the
// names themselves: sorting stays nearly as cheap per file for 500,000 files
// as for 500.
uint32_t KeyWord(const char* name, std::size_t length, std::size_t from)
{
    uint32_t word = 0;
    for (std::size_t i = from; i < from + 4; ++i)
        word = (word << 8) | (i < length ? static_cast<unsigned char>(UpperAscii(name[i])) : 0u);
    return word;
}

struct TDirCloser {
    void operator()(DIR* d) const noexcept { closedir(d); }
};

} // namespace

std::vector<std::string> TFileListing::Names() const
{
    std::vector<std::string> names;
    names.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        names.emplace_back((*this)[i]);
    return names;
}

void TFileListing::Add(const char* name)
{
    const std::size_t length = std::strlen(name);
    if (used_ + length + 1 > BlockBytes) {
        // Places are 32-bit: 4 GiB of names, some 16 million files at least.
        if (blocks_.size() == (std::size_t{1} << (32 - BlockShift)))
            throw std::bad_alloc{};
        EndBlock();
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(BlockBytes));
        used_ = 0;
    }
    std::memcpy(blocks_.back().get() + used_, name, length + 1);
    used_ += length + 1;
    ++count_;
}

// An empty name ends a block that has room for it: no name is empty.
void TFileListing::EndBlock() noexcept
{
    if (!blocks_.empty() && used_ < BlockBytes)
        blocks_.back()[used_] = '\0';
}

namespace {

// A name's place and 8 bytes of it upper-cased: what the sort moves and
// compares, 12 bytes a name.
struct TListedName {
    uint32_t KeyHigh;
    uint32_t KeyLow;
    uint32_t At;
};

} // namespace

template <class F>
void TFileListing::ForEachName(F&& visit) const
{
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const char* const block = blocks_[b].get();
        std::size_t pos = 0;
        while (pos < BlockBytes && block[pos] != '\0') {
            const std::size_t length = std::strlen(block + pos);
            visit(block + pos, length, static_cast<uint32_t>((b << BlockShift) | pos));
            pos += length + 1;
        }
    }
}

void TFileListing::Sort()
{
    EndBlock();
    // Names in one folder often share their start ("Campaign_017.mis"): the
    // keys take their 8 bytes from where the names, upper-cased, begin to
    // differ, so that they still tell the names apart.
    std::size_t shared = std::numeric_limits<std::size_t>::max();
    const char* first = nullptr;
    ForEachName([&](const char* name, std::size_t length, uint32_t) {
        if (first == nullptr) {
            first = name;
            shared = length;
        }
        shared = std::min(shared, length);
        std::size_t i = 0;
        while (i < shared && UpperAscii(name[i]) == UpperAscii(first[i]))
            ++i;
        shared = i;
    });
    std::vector<TListedName> keys;
    keys.reserve(count_);
    ForEachName([&](const char* name, std::size_t length, uint32_t at) {
        keys.push_back({KeyWord(name, length, shared), KeyWord(name, length, shared + 4), at});
    });
    std::sort(keys.begin(), keys.end(), [this](const TListedName& a, const TListedName& b) {
        if (a.KeyHigh != b.KeyHigh)
            return a.KeyHigh < b.KeyHigh;
        if (a.KeyLow != b.KeyLow)
            return a.KeyLow < b.KeyLow;
        return ListingOrder(NameAt(a.At), NameAt(b.At));
    });
    offsets_.reserve(keys.size());
    for (const TListedName& k : keys)
        offsets_.push_back(k.At);
}

bool MatchesWildcard(const std::string& name, const std::string& pattern)
{
    return MatchFrom(name.c_str(), pattern.c_str());
}

TFileListing ListFiles(const std::string& searchPath)
{
    const std::size_t slash = searchPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : searchPath.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? searchPath : searchPath.substr(slash + 1);

    TFileListing listing;
    const std::unique_ptr<DIR, TDirCloser> dir{opendir(folder.c_str())};
    if (!dir)
        return listing;
    const int dirFd = dirfd(dir.get());
    // A read error part-way leaves what was listed so far, like a listing that
    // simply ended: the caller has no error to report for a folder.
    while (const dirent* entry = readdir(dir.get())) {
        if (!MatchFrom(entry->d_name, pattern.c_str()))
            continue;
        if (IsRegularFile(dirFd, *entry))
            listing.Add(entry->d_name);
    }
    listing.Sort();
    return listing;
}

std::vector<std::string> ListMatchingFiles(const std::string& searchPath)
{
    return ListFiles(searchPath).Names();
}

} // namespace kmfm::platform
