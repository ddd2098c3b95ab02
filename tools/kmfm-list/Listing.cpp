// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm-list [--video] [--json] [--wing LIST] [--type LIST] [--side LIST]
//           [--time LIST] [--class LIST] [DIR]
// The catalogue of one directory, as the main window would list it.
#include "tools/kmfm-list/Json.h"
#include "tools/kmfm-list/LibraryMarks.h"
#include "tools/kmfm-list/MissionJson.h"
#include "tools/kmfm-list/Modes.h"
#include "tools/kmfm-list/Options.h"
#include "tools/kmfm-list/Output.h"
#include "tools/kmfm-list/TerminalText.h"

#include "catalogue/Filter.h"
#include "catalogue/FilterCaptions.h"
#include "catalogue/MisInfo.h"
#include "catalogue/Scan.h"
#include "catalogue/SortOrder.h"
#include "catalogue/StoredScan.h"
#include "mission/CodeTables.h"
#include "mission/TMission.h"
#include "mission/Text1252.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace kmfm::tools {

namespace {

struct TListOptions {
    bool Video{};
    bool Json{};
    bool Recursive{};
    TSortKey Sort{TSortKey::FileName};
    bool Reverse{};
    bool LastStarted{};     // instead of Sort
    bool FavouritesFirst{}; // on top of Sort or LastStarted
    TFilterSettings Filter{};
    std::string Dir;
    bool DirGiven{};
};

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string ValidCaptions(const TFilterCategory& category)
{
    std::string out;
    for (const TFilterFlag& f : category.Flags) {
        if (!out.empty())
            out += ", ";
        out += f.Caption;
    }
    return out;
}

// Switches the category on and sets the flag of every listed caption. An empty
// list leaves the category on with no flag, which lets nothing through.
void ApplyFilterList(TFilterSettings& settings, std::string_view option, const TFilterCategory& category,
                     std::string_view list)
{
    settings.*category.Switch = true;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view item = Trimmed(list.substr(0, comma));
        if (!item.empty()) {
            const TFilterFlag* found = nullptr;
            for (const TFilterFlag& f : category.Flags)
                if (f.Caption == item)
                    found = &f;
            if (found == nullptr)
                throw TUsageError{std::string(option) + ": unknown " + std::string(category.Name) + " \"" +
                                  std::string(item) + "\" (valid: " + ValidCaptions(category) + ")"};
            settings.*found->Flag = true;
        }
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
}

std::string SortWords()
{
    std::string words;
    for (const TSortOrder& order : SortOrders)
        words += (words.empty() ? "" : ", ") + std::string{order.Name};
    return words + ", " + std::string{LastStartedWord} + ", " + std::string{FavouritesFirstWord};
}

TListOptions ParseArgs(const std::vector<std::string>& args)
{
    TListOptions opts;
    const auto onOption = [&opts](const TOptionSpec& option, std::string_view value) {
        const std::string name = "--" + std::string{option.Name};
        if (option.Name == "video") {
            opts.Video = true;
        } else if (option.Name == "json") {
            opts.Json = true;
        } else if (option.Name == "recursive") {
            opts.Recursive = true;
        } else if (option.Name == "reverse") {
            opts.Reverse = true;
        } else if (option.Name == "sort") {
            if (value == FavouritesFirstWord) {
                opts.FavouritesFirst = true;
                return;
            }
            if (value == LastStartedWord) {
                opts.LastStarted = true;
                opts.Sort = TSortKey::FileName;
                return;
            }
            const std::optional<TSortKey> key = SortKeyNamed(value);
            if (!key)
                throw TUsageError{"--sort: unknown order \"" + std::string{value} + "\" (valid: " + SortWords() + ")"};
            opts.Sort = *key;
            opts.LastStarted = false;
        } else {
            for (const TFilterCategory& category : FilterCategories)
                if (category.Option == option.Name)
                    ApplyFilterList(opts.Filter, name, category, value);
        }
    };
    const std::vector<std::string> dirs = ReadArguments(TMode::Listing, args, onOption);
    if (!dirs.empty()) {
        opts.Dir = dirs.front();
        opts.DirGiven = true;
    }
    return opts;
}

std::size_t DisplayWidth(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// For an entry as the scan hands it on and for one seen in the store alike.
template <typename TEntry>
void AppendJson(std::string& out, const TEntry& e, const TMark& mark = {})
{
    out += '{';
    out += MissionFields(e);
    out += MarkFields(mark);
    out += "}\n";
}

// Control characters would break the table's lines; show them as spaces.
std::string TableText(std::string_view utf8)
{
    return TerminalText(utf8);
}

// The main window's eight columns, the two picture columns in words.
constexpr std::size_t Columns = 8;
using TRow = std::array<std::string, Columns>;
constexpr std::array<bool, Columns> RightAligned{false, false, true, false, false, true, false, false};

void FillRow(TRow& row, const TMisView& e)
{
    row[0] = TimeOfDayToStr(e.TimeOfDay) + " " + WeatherToStr(e.Cloudy);
    row[1] = TableText(Win1252ToUtf8(e.MisName));
    row[2] = std::to_string(e.WingSize);
    row[3] = SideToStr(e.Side);
    row[4] = TableText(Win1252ToUtf8(e.MisType));
    row[5] = std::to_string(e.FTime) + "min";
    row[6] = TableText(NameToUtf8(e.FileName));
    row[7] = TableText(Win1252ToUtf8(e.MisClass));
}

// Row r of the listing in order (empty: the store's own order).
std::size_t EntryAt(const std::vector<uint32_t>& order, std::size_t r)
{
    return order.empty() ? r : order[r];
}

// The widths need every row before the first line: a first pass over the
// store measures the cells, the second makes each line again and writes it,
// so no formatted line is held.
void PrintTable(const TMisStore& store, const std::vector<uint32_t>& order)
{
    const TRow header{"Time of day", "Mission", "Wing", "Side", "Type", "Flight", "File", "Class"};
    std::array<std::size_t, Columns> width{};
    const auto measure = [&width](const TRow& r) {
        for (std::size_t c = 0; c < Columns; ++c)
            width[c] = std::max(width[c], DisplayWidth(r[c]));
    };
    measure(header);
    TRow row;
    for (const TMisView e : store) {
        FillRow(row, e);
        measure(row);
    }
    std::string line;
    const auto print = [&width, &line](const TRow& r) {
        line.clear();
        for (std::size_t c = 0; c < Columns; ++c) {
            const std::size_t pad = width[c] - DisplayWidth(r[c]);
            if (c > 0)
                line += "  ";
            if (RightAligned[c])
                line.append(pad, ' ');
            line += r[c];
            if (!RightAligned[c] && c + 1 < Columns)
                line.append(pad, ' ');
        }
        line += '\n';
        Print(line);
    };
    print(header);
    for (std::size_t r = 0; r < store.size(); ++r) {
        FillRow(row, store[EntryAt(order, r)]);
        print(row);
    }
}

} // namespace

int RunListing(const std::vector<std::string>& args)
{
    TListOptions opts;
    try {
        opts = ParseArgs(args);
    } catch (const TUsageError& e) {
        return UsageError(e.Message);
    }

    const std::string shownDir = opts.DirGiven ? opts.Dir : std::string(".");
    struct stat st {};
    if (stat(shownDir.c_str(), &st) != 0) {
        const int error = errno;
        // Nothing of that name, or a file on the way to it: the argument is
        // wrong. Anything else (no permission, a loop of links, ...) keeps an
        // existing folder from being looked at, which is a failure, not a
        // usage error.
        if (error == ENOENT) {
            PrintError(shownDir + ": no such directory");
            return ExitUsage;
        }
        if (error == ENOTDIR) {
            PrintError(shownDir + ": not a directory");
            return ExitUsage;
        }
        PrintError(shownDir + ": " + std::strerror(error));
        return ExitFileFailed;
    }
    if (!S_ISDIR(st.st_mode)) {
        PrintError(shownDir + ": not a directory");
        return ExitUsage;
    }
    // The catalogue treats a folder it cannot list as empty; the tool says so.
    if (DIR* probe = opendir(shownDir.c_str())) {
        closedir(probe);
    } else {
        PrintError(shownDir + ": cannot list the directory: " + std::strerror(errno));
        return ExitFileFailed;
    }

    std::string dir = opts.DirGiven ? opts.Dir : std::string();
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    const std::string scanDir = dir.empty() ? std::string("./") : dir;

    // The options go to the scan as its parameters. In file-name order (the
    // listing's own) each JSON line is written as soon as its file is read;
    // the table needs every row for its column widths, another order every
    // entry for the sort: those hold the entries in the compact store the
    // window keeps, and sort a permutation of its rows as the window does.
    const TFileKind kind = opts.Video ? TFileKind::Video : TFileKind::Mission;
    // The library is only read here: a damaged one is reported and left as it is.
    platform::TLibraryStore library{platform::LibraryStoreFile()};
    const bool useLibrary = opts.Json || opts.LastStarted || opts.FavouritesFirst;
    if (useLibrary) {
        if (const std::optional<std::string> report = library.LoadReadOnly())
            PrintError(*report);
    }
    const bool ordered = opts.Sort != TSortKey::FileName || opts.Reverse || opts.LastStarted || opts.FavouritesFirst;
    // Streamed lines cannot wait for a record found again by its bytes.
    const bool stream = opts.Json && !ordered && library.Records().empty();
    TScanControl control;
    TScanOptions scanOptions{DefaultScanThreads(), &control};
    scanOptions.Subfolders = opts.Recursive;
    std::string line;
    TMission mission;
    std::vector<TScanFailure> failures;
    if (stream) {
        scanOptions.Sink = [&line, &control](TMisInfo&& entry) {
            line.clear();
            AppendJson(line, entry);
            Print(line);
            // Nothing more reaches the reader: no use reading on.
            if (OutputLost())
                control.Cancel();
        };
        failures = Scan(scanDir, kind, opts.Filter, mission, scanOptions).Failures;
    } else {
        TStoredScan stored = ScanToStore(scanDir, kind, opts.Filter, mission, scanOptions);
        failures = std::move(stored.Failures);
        const std::vector<TMark> marks =
            useLibrary ? MarksOf(stored.Entries, scanDir, library) : std::vector<TMark>(stored.Entries.size());
        std::vector<uint32_t> order = opts.LastStarted ? LastStartedOrder(marks, opts.Reverse)
                                                       : SortedOrder(stored.Entries, opts.Sort, opts.Reverse);
        if (opts.FavouritesFirst)
            order = FavouritesFirst(std::move(order), marks, opts.Reverse);
        if (opts.Json) {
            for (std::size_t r = 0; r < stored.Entries.size(); ++r) {
                line.clear();
                const std::size_t at = EntryAt(order, r);
                AppendJson(line, stored.Entries[at], marks[at]);
                Print(line);
            }
        } else {
            PrintTable(stored.Entries, order);
        }
    }
    FlushOutput();

    for (const TScanFailure& f : failures)
        PrintError(dir + f.FileName + ": " + f.Message);
    return failures.empty() ? ExitOk : ExitFileFailed;
}

} // namespace kmfm::tools
