#include "platform/DirList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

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
// that share their first 16 bytes (see TSortKey), so equal bytes are skipped
// before any case folding.
bool ListingOrder(const std::string& a, const std::string& b)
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

// The first 16 bytes of a name, upper-cased, as two big-endian words padded
// with zeros: comparing the words gives ListingOrder's answer whenever the
// names differ there, which for most folders is every time. Sorting these
// keys instead of the names keeps the cost per file nearly the same for
// 50,000 files as for 500.
struct TSortKey {
    uint64_t high;
    uint64_t low;
    uint32_t index;
};

uint64_t KeyWord(const std::string& name, std::size_t from)
{
    uint64_t word = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        word = (word << 8) | (i < name.size() ? static_cast<unsigned char>(UpperAscii(name[i])) : 0u);
    return word;
}

void SortForListing(std::vector<std::string>& names)
{
    std::vector<TSortKey> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys.push_back({KeyWord(names[i], 0), KeyWord(names[i], 8), static_cast<uint32_t>(i)});
    std::sort(keys.begin(), keys.end(), [&names](const TSortKey& a, const TSortKey& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return ListingOrder(names[a.index], names[b.index]);
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const TSortKey& k : keys)
        sorted.push_back(std::move(names[k.index]));
    names = std::move(sorted);
}

struct TDirCloser {
    void operator()(DIR* d) const noexcept { closedir(d); }
};

} // namespace

bool MatchesWildcard(const std::string& name, const std::string& pattern)
{
    return MatchFrom(name.c_str(), pattern.c_str());
}

std::vector<std::string> ListMatchingFiles(const std::string& searchPath)
{
    const std::size_t slash = searchPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : searchPath.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? searchPath : searchPath.substr(slash + 1);

    std::vector<std::string> names;
    const std::unique_ptr<DIR, TDirCloser> dir{opendir(folder.c_str())};
    if (!dir)
        return names;
    const int dirFd = dirfd(dir.get());
    // A read error part-way leaves what was listed so far, like a listing that
    // simply ended: the caller has no error to report for a folder.
    while (const dirent* entry = readdir(dir.get())) {
        if (!MatchFrom(entry->d_name, pattern.c_str()))
            continue;
        if (IsRegularFile(dirFd, *entry))
            names.emplace_back(entry->d_name);
    }
    SortForListing(names);
    return names;
}

} // namespace kmfm::platform
