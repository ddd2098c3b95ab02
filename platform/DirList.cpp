#include "platform/DirList.h"

#include <algorithm>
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
    case DT_REG:
        return true;
    case DT_UNKNOWN:
    case DT_LNK: {
        struct stat st {};
        return fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    default:
        return false;
    }
}

} // namespace

// Upper-cased names first, then the bytes themselves, so "a.mis" and "A.mis"
// still come in one fixed order. Sorting a folder of 50,000 missions takes
// some 800,000 comparisons of names that mostly share long prefixes, so equal
// bytes are skipped before any case folding.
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
    std::sort(names.begin(), names.end(), ListingOrder);
    return names;
}

} // namespace kmfm::platform
