// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/DirTree.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm::platform {

namespace {

struct TDirCloser {
    void operator()(DIR* d) const noexcept { closedir(d); }
};

enum class TKind { File, Folder, Other };

// What an entry is, links followed for files only: a link to a folder is
// Other, so the walk never leaves the tree through one nor loops on it.
TKind KindOf(int dirFd, const dirent& entry)
{
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return TKind::Other;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    switch (type) {
    case DT_DIR: return TKind::Folder;
    case DT_REG: return TKind::File;
    case DT_LNK: {
        struct stat st {};
        return fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode) ? TKind::File : TKind::Other;
    }
    default: return TKind::Other;
    }
}

std::string ReasonOf(int error)
{
    return std::generic_category().message(error);
}

} // namespace

TFileListing ListTreeFiles(const std::string& folder, const std::string& pattern, std::vector<TTreeFailure>& failures)
{
    TFileListing listing;
    const int top = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0)
        return listing;
    const std::unique_ptr<DIR, TDirCloser> topDir{fdopendir(top)};
    if (!topDir) {
        ::close(top);
        return listing;
    }
    std::set<std::pair<dev_t, ino_t>> seen;
    std::vector<TTreeFailure> found;
    // Folders still to list, by their relative paths ("" is the top). Each is
    // opened from the top folder's descriptor when its turn comes, so a deep
    // tree holds two descriptors, not one per level.
    std::vector<std::string> pending{std::string{}};
    std::string name;
    std::string entryName;
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        DIR* dir = topDir.get();
        std::unique_ptr<DIR, TDirCloser> sub;
        if (!relative.empty()) {
            const int fd =
                ::openat(dirfd(topDir.get()), relative.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                // Replaced by a link or gone since it was listed: nothing to report.
                if (errno != ELOOP && errno != ENOTDIR && errno != ENOENT)
                    found.push_back({relative, ReasonOf(errno)});
                continue;
            }
            sub.reset(fdopendir(fd));
            if (!sub) {
                found.push_back({relative, ReasonOf(errno)});
                ::close(fd);
                continue;
            }
            dir = sub.get();
        }
        const int fd = dirfd(dir);
        struct stat self {};
        if (fstat(fd, &self) != 0) {
            found.push_back({relative, ReasonOf(errno)});
            continue;
        }
        if (!seen.emplace(self.st_dev, self.st_ino).second)
            continue;
        std::vector<std::string> subfolders;
        errno = 0;
        while (const dirent* entry = readdir(dir)) {
            const char* const n = entry->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
                continue;
            entryName.assign(n);
            const bool matches = MatchesWildcard(entryName, pattern);
            // Files need a match before any stat; folders are looked for in
            // every name that does not start with a dot.
            if (!matches && (n[0] == '.' || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)))
                continue;
            const TKind kind = KindOf(fd, *entry);
            name.assign(relative).append(n);
            if (kind == TKind::File && matches)
                listing.Add(name.c_str());
            else if (kind == TKind::Folder && n[0] != '.')
                subfolders.push_back(name + '/');
            errno = 0;
        }
        // A listing cut short is reported: its missions would silently be missing.
        if (errno != 0 && !relative.empty())
            found.push_back({relative, ReasonOf(errno)});
        // Taken in listing order, so that of two ways to one folder (a bind
        // mount) the first in the list is the one that lists its files.
        std::sort(subfolders.begin(), subfolders.end(),
                  [](const std::string& a, const std::string& b) { return ListingOrder(b, a); });
        std::move(subfolders.begin(), subfolders.end(), std::back_inserter(pending));
    }
    listing.Sort();
    std::sort(found.begin(), found.end(),
              [](const TTreeFailure& a, const TTreeFailure& b) { return ListingOrder(a.Folder, b.Folder); });
    std::move(found.begin(), found.end(), std::back_inserter(failures));
    return listing;
}

} // namespace kmfm::platform
