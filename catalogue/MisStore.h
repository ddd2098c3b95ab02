// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The catalogue as the program keeps it: the entries of one scan in a compact
// store, held once. A folder of half a million missions is read into it, so
// every byte per entry counts: each text is stored once in chunks that are
// never moved, the class and type texts (a few distinct ones) once for all
// entries, and the numbers in a packed record. A refresh keeps the list it
// replaces on show until it is done, so the store it fills shares the texts
// that did not change with that one instead of holding them a second time.
#include "catalogue/MisInfo.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace kmfm {

// One entry of a store, seen through: the texts point into the store and stay
// valid while the store lives (appending does not move them).
struct TMisView {
    std::string_view FileName;
    int32_t StartTime{};
    int TimeOfDay{};
    uint8_t Cloudy{};
    uint8_t Side{};
    std::string_view MisClass;
    std::string_view MisName;
    std::string_view MisType;
    int FTime{};
    int WingSize{};

    TMisInfo Info() const;
};

class TMisStore {
public:
    TMisStore();
    TMisStore(TMisStore&&) noexcept;
    TMisStore& operator=(TMisStore&&) noexcept;
    // A copy would hold the whole catalogue twice: move it, or copy entries.
    TMisStore(const TMisStore&) = delete;
    TMisStore& operator=(const TMisStore&) = delete;
    ~TMisStore();

    // An empty store for the next scan of what previous holds: an appended
    // entry whose file name and title are those of an entry of previous
    // shares their bytes with it. Entries are looked for in the listing's
    // order (a miss only costs the bytes). previous may be destroyed or
    // moved, on any thread, while this store lives; neither store may be
    // appended to from another thread, but both may be read.
    static TMisStore After(const TMisStore& previous);
    // The end of appending to a store made by After: it lets go of what it
    // held of the previous store's (its records, and the texts no entry
    // shares), and copies out the few shared texts of a chunk that is mostly
    // unused, so that what a store holds stays within about twice its texts
    // however many refreshes it has come through.
    void Finish();

    // Adds entry after the last. Raises std::length_error for a file name or
    // title longer than 65,535 bytes (a title's length field is 16-bit) or past
    // 4 GiB of texts, and std::out_of_range for a wing size or time of day
    // outside 0..255 (a mission stores them in a byte).
    void Append(const TMisInfo& entry);
    void Clear() noexcept;

    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // Entry i (i < size()).
    TMisView operator[](std::size_t i) const noexcept;
    // Entry i's title (MisName) alone, for a look along all of them.
    std::string_view Title(std::size_t i) const noexcept
    {
        const TRecord& r = RecordAt(i);
        if (r.TitleLen == 0)
            return {};
        const uint32_t pos = r.Text + r.NameLen;
        return {textChunks_[pos >> TextChunkBits].get() + (pos & (TextChunkBytes - 1)), r.TitleLen};
    }

    // The bytes of the entries' own texts (file names and titles), and those
    // of the chunks this store holds them in (some may be shared with the
    // store before or after it).
    std::size_t TextBytes() const noexcept { return textBytes_; }
    std::size_t HeldTextBytes() const noexcept;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TMisView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TMisView;

        const_iterator() = default;
        const_iterator(const TMisStore* store, std::size_t i) : store_{store}, i_{i} {}
        TMisView operator*() const noexcept { return (*store_)[i_]; }
        const_iterator& operator++() noexcept
        {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) noexcept
        {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& other) const noexcept { return i_ == other.i_; }

    private:
        const TMisStore* store_{};
        std::size_t i_{};
    };
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, count_}; }

    // The chunk sizes: what a store holds beyond its entries is at most one
    // chunk of each kind.
    static constexpr unsigned TextChunkBits = 17; // 128 KiB: a name and a title always fit
    static constexpr std::size_t TextChunkBytes = std::size_t{1} << TextChunkBits;
    static constexpr std::size_t RecordsPerChunk = 4096;

private:
    struct TRecord {
        uint32_t Text;     // the file name, then the title, in the texts' chunks
        uint16_t NameLen;  // file name
        uint16_t TitleLen; // MisName
        int32_t StartTime;
        int32_t FTime;
        uint16_t MisClass; // index into the shared texts
        uint16_t MisType;
        uint8_t WingSize;
        uint8_t Side;
        uint8_t Cloudy;
        uint8_t TimeOfDay;
    };
    struct TShared {
        uint32_t Text;
        uint16_t Len;
    };
    // Places bytes in the texts' chunks and returns their position.
    uint32_t Place(std::string_view first, std::string_view second);
    uint16_t Shared(std::string_view text);
    std::string_view TextAt(uint32_t pos, std::size_t len) const noexcept;

    struct TPrevious;
    const TRecord& RecordAt(std::size_t i) const noexcept
    {
        return recordChunks_[i / RecordsPerChunk][i % RecordsPerChunk];
    }
    // The previous store's texts for entry, when it has the same file name
    // and title: their place in this store.
    bool SharedTexts(const TMisInfo& entry, uint32_t& pos);
    void ShareRecordsIfSame(std::size_t chunk) noexcept;

    // Shared with the stores before and after this one; a chunk is written
    // only by the store that made it, before any other sees it.
    std::vector<std::shared_ptr<char[]>> textChunks_;
    std::size_t textUsed_{0}; // bytes used in the last text chunk
    std::vector<std::shared_ptr<TRecord[]>> recordChunks_;
    std::unique_ptr<TPrevious> previous_; // while a store made by After is filled
    std::vector<TShared> shared_;         // the distinct class and type texts
    std::size_t count_{0};
    std::size_t textBytes_{0};
};

} // namespace kmfm
