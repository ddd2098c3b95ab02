// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Wildcard directory listing: the first/next-match listing the catalogue is
// written against, over readdir.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kmfm::platform {

struct TTreeFailure;

// The names of one listing, in its order, held compactly: the names' bytes
// in blocks that never move once written (a growing array would copy them,
// and hold them twice meanwhile), and per name where it starts. The sort
// builds its keys once every name is read, so it allocates exactly what it
// needs. A folder of 500,000 missions lists in about 6 MB of names and 2 MB
// beside them, and peaks at 6 MB more while sorting, where a std::string per
// name took 16 MB and the sort as much again.
class TFileListing {
public:
    std::size_t size() const noexcept { return offsets_.size(); }
    bool empty() const noexcept { return offsets_.empty(); }
    // The i-th name, valid while the listing lives; a NUL follows it.
    std::string_view operator[](std::size_t i) const noexcept { return NameAt(offsets_[i]); }
    // Copies of the names, in order.
    std::vector<std::string> Names() const;

private:
    friend TFileListing ListFiles(const std::string& searchPath);
    friend TFileListing ListTreeFiles(const std::string& folder, const std::string& pattern,
                                      std::vector<TTreeFailure>& failures);

    // A block holds any name (at most 255 bytes and its NUL); a name's place
    // is its block's number times BlockBytes plus where it starts inside.
    static constexpr std::size_t BlockShift = 16;
    static constexpr std::size_t BlockBytes = std::size_t{1} << BlockShift;

    std::string_view NameAt(uint32_t at) const noexcept
    {
        return std::string_view{blocks_[at >> BlockShift].get() + (at & (BlockBytes - 1))};
    }
    void Add(const char* name);
    void EndBlock() noexcept;
    // visit(name, length, place) for every name, in the order they were added.
    template <class F>
    void ForEachName(F&& visit) const;
    void Sort();

    std::vector<std::unique_ptr<char[]>> blocks_; // names, each followed by a NUL
    std::size_t used_{BlockBytes};                // bytes written in the last block
    std::size_t count_{0};                        // names added
    std::vector<uint32_t> offsets_;               // the places of the names, in listing order
};

// searchPath is a folder followed by a wildcard pattern ("/x/Mission/*.mis").
// Lists the names (without folder) of the regular files, and links to them,
// whose names match the pattern without regard to letter case ("*" any run of
// characters, "?" one character). Folders and other non-files never match.
// Order: by name with letters upper-cased, then byte by byte: alphabetical
// without regard to case, as players expect, and still one fixed order for
// names that differ only in case. A folder that does not exist or
// cannot be listed gives no names and no error. Names beyond what one
// listing can hold (4 GiB of them) raise std::bad_alloc.
TFileListing ListFiles(const std::string& searchPath);

// The same listing as strings, for callers that keep only a few names.
std::vector<std::string> ListMatchingFiles(const std::string& searchPath);

// The order of ListFiles: names compared with ASCII letters upper-cased,
// then byte by byte.
bool ListingOrder(std::string_view a, std::string_view b);

// True when name matches the wildcard pattern, ignoring ASCII letter case.
bool MatchesWildcard(const std::string& name, const std::string& pattern);

} // namespace kmfm::platform
