// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/MisStore.h"

#include "platform/DirList.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace kmfm {

namespace {
constexpr std::size_t MaxTextLen = std::numeric_limits<uint16_t>::max();
// Positions are 32-bit: the chunk's number, then the place inside it.
constexpr std::size_t MaxTextChunks = (std::size_t{1} << 32) >> TMisStore::TextChunkBits;

uint8_t Byte(int value, const char* what)
{
    if (value < 0 || value > std::numeric_limits<uint8_t>::max())
        throw std::out_of_range{std::string{what} + " " + std::to_string(value) + " does not fit the catalogue"};
    return static_cast<uint8_t>(value);
}

uint16_t Length(std::size_t len, const char* what)
{
    if (len > MaxTextLen)
        throw std::length_error{std::string{what} + " longer than the catalogue holds"};
    return static_cast<uint16_t>(len);
}
} // namespace

// What a store made by After holds of the one before while it is filled.
struct TMisStore::TPrevious {
    std::vector<std::shared_ptr<char[]>> TextChunks;
    std::vector<std::shared_ptr<TRecord[]>> RecordChunks;
    std::size_t Count{0};
    std::size_t Next{0}; // the first entry not yet passed
    // The previous store's chunk numbers in this store's (its unused ones
    // are not taken over), and the bytes of each taken over chunk that this
    // store's entries use.
    std::vector<uint32_t> ChunkIn;
    std::size_t TakenOver{0};
    std::vector<std::size_t> Used;

    std::string_view Text(uint32_t pos, std::size_t len) const noexcept
    {
        return {TextChunks[pos >> TextChunkBits].get() + (pos & (TextChunkBytes - 1)), len};
    }
    const TRecord& Record(std::size_t i) const noexcept
    {
        return RecordChunks[i / RecordsPerChunk][i % RecordsPerChunk];
    }
};

TMisStore::TMisStore() = default;
TMisStore::TMisStore(TMisStore&&) noexcept = default;
TMisStore& TMisStore::operator=(TMisStore&&) noexcept = default;
TMisStore::~TMisStore() = default;

TMisInfo TMisView::Info() const
{
    TMisInfo info;
    info.FileName = FileName;
    info.StartTime = StartTime;
    info.TimeOfDay = TimeOfDay;
    info.Cloudy = Cloudy;
    info.Side = Side;
    info.MisClass = MisClass;
    info.MisName = MisName;
    info.MisType = MisType;
    info.FTime = FTime;
    info.WingSize = WingSize;
    return info;
}

uint32_t TMisStore::Place(std::string_view first, std::string_view second)
{
    const std::size_t n = first.size() + second.size();
    static_assert(2 * MaxTextLen <= TextChunkBytes, "a name and a title must fit one chunk");
    // A chunk filled to its last byte takes nothing more, not even no bytes:
    // the place after its end would name the chunk that is not there.
    if (textChunks_.empty() || textUsed_ + n > TextChunkBytes || textUsed_ == TextChunkBytes) {
        if (textChunks_.size() == MaxTextChunks)
            throw std::length_error{"the catalogue's texts are full"};
        // Reserved first: a failing push_back must not lose the new chunk.
        textChunks_.reserve(textChunks_.size() + 1);
        // Allocated apart from its count, so that the chunk's last byte is its
        // allocation's last: a write past it is a write past the allocation.
        textChunks_.push_back(std::shared_ptr<char[]>{std::make_unique_for_overwrite<char[]>(TextChunkBytes)});
        textUsed_ = 0;
    }
    char* at = textChunks_.back().get() + textUsed_;
    if (!first.empty())
        std::memcpy(at, first.data(), first.size());
    if (!second.empty())
        std::memcpy(at + first.size(), second.data(), second.size());
    const auto pos = static_cast<uint32_t>(((textChunks_.size() - 1) << TextChunkBits) | textUsed_);
    textUsed_ += n;
    return pos;
}

std::string_view TMisStore::TextAt(uint32_t pos, std::size_t len) const noexcept
{
    if (len == 0)
        return {};
    return {textChunks_[pos >> TextChunkBits].get() + (pos & (TextChunkBytes - 1)), len};
}

uint16_t TMisStore::Shared(std::string_view text)
{
    // A scan gives a handful of distinct class and type texts: a look along
    // them costs less than any index would.
    for (std::size_t i = 0; i < shared_.size(); ++i)
        if (TextAt(shared_[i].Text, shared_[i].Len) == text)
            return static_cast<uint16_t>(i);
    if (shared_.size() > std::numeric_limits<uint16_t>::max())
        throw std::length_error{"too many distinct class and type texts for the catalogue"};
    const uint16_t len = Length(text.size(), "a mission class or type");
    shared_.reserve(shared_.size() + 1);
    shared_.push_back({Place(text, {}), len});
    return static_cast<uint16_t>(shared_.size() - 1);
}

void TMisStore::Append(const TMisInfo& entry)
{
    static_assert(sizeof(TRecord) == 24, "the packed record grew");
    TRecord r{};
    r.NameLen = Length(entry.FileName.size(), "a file name");
    r.TitleLen = Length(entry.MisName.size(), "a mission title");
    r.WingSize = Byte(entry.WingSize, "wing size");
    r.TimeOfDay = Byte(entry.TimeOfDay, "time of day");
    r.StartTime = entry.StartTime;
    r.FTime = entry.FTime;
    r.Side = entry.Side;
    r.Cloudy = entry.Cloudy;
    r.MisClass = Shared(entry.MisClass);
    r.MisType = Shared(entry.MisType);
    if (count_ % RecordsPerChunk == 0 && count_ / RecordsPerChunk == recordChunks_.size()) {
        recordChunks_.reserve(recordChunks_.size() + 1);
        recordChunks_.push_back(std::make_shared_for_overwrite<TRecord[]>(RecordsPerChunk));
    }
    // Last, so that a failure above leaves the store as it was (apart from
    // texts nobody points to).
    if (!SharedTexts(entry, r.Text))
        r.Text = Place(entry.FileName, entry.MisName);
    recordChunks_[count_ / RecordsPerChunk][count_ % RecordsPerChunk] = r;
    ++count_;
    textBytes_ += entry.FileName.size() + entry.MisName.size();
    if (count_ % RecordsPerChunk == 0)
        ShareRecordsIfSame(count_ / RecordsPerChunk - 1);
}

void TMisStore::ShareRecordsIfSame(std::size_t chunk) noexcept
{
    // A refresh of a folder that did not change gives the same records, the
    // texts' places included: a full chunk of them is then the previous
    // store's, and this store holds no second copy.
    if (!previous_)
        return;
    const TPrevious& p = *previous_;
    if ((chunk + 1) * RecordsPerChunk > p.Count)
        return;
    static_assert(sizeof(TRecord) == 4 + 2 + 2 + 4 + 4 + 2 + 2 + 4, "records without padding compare bytewise");
    if (std::memcmp(recordChunks_[chunk].get(), p.RecordChunks[chunk].get(), sizeof(TRecord) * RecordsPerChunk) == 0)
        recordChunks_[chunk] = p.RecordChunks[chunk];
}

void TMisStore::Clear() noexcept
{
    *this = TMisStore{};
}

TMisView TMisStore::operator[](std::size_t i) const noexcept
{
    const TRecord& r = RecordAt(i);
    TMisView v;
    const std::string_view texts = TextAt(r.Text, std::size_t{r.NameLen} + r.TitleLen);
    v.FileName = texts.substr(0, r.NameLen);
    v.MisName = texts.substr(r.NameLen);
    v.StartTime = r.StartTime;
    v.TimeOfDay = r.TimeOfDay;
    v.Cloudy = r.Cloudy;
    v.Side = r.Side;
    v.MisClass = TextAt(shared_[r.MisClass].Text, shared_[r.MisClass].Len);
    v.MisType = TextAt(shared_[r.MisType].Text, shared_[r.MisType].Len);
    v.FTime = r.FTime;
    v.WingSize = r.WingSize;
    return v;
}

std::size_t TMisStore::HeldTextBytes() const noexcept
{
    std::size_t held = 0;
    for (const auto& chunk : textChunks_)
        held += chunk ? TextChunkBytes : 0;
    return held;
}

TMisStore TMisStore::After(const TMisStore& previous)
{
    TMisStore next;
    if (previous.empty())
        return next;
    auto p = std::make_unique<TPrevious>();
    p->TextChunks = previous.textChunks_;
    p->RecordChunks = previous.recordChunks_;
    p->Count = previous.count_;
    // Which chunks the previous store's entries use: the others (let go by
    // its own Finish) are not taken over, so the chunk numbers stay few
    // however many refreshes come.
    p->ChunkIn.assign(previous.textChunks_.size(), std::numeric_limits<uint32_t>::max());
    for (std::size_t c = 0; c < previous.textChunks_.size(); ++c) {
        if (!previous.textChunks_[c])
            continue;
        p->ChunkIn[c] = static_cast<uint32_t>(next.textChunks_.size());
        next.textChunks_.push_back(previous.textChunks_[c]);
    }
    p->TakenOver = next.textChunks_.size();
    p->Used.assign(p->TakenOver, 0);
    // This store's own texts begin in a chunk of its own.
    next.textUsed_ = TextChunkBytes;
    next.previous_ = std::move(p);
    return next;
}

bool TMisStore::SharedTexts(const TMisInfo& entry, uint32_t& pos)
{
    if (!previous_)
        return false;
    TPrevious& p = *previous_;
    // Both stores are in the listing's order: pass the previous entries
    // that come before this one (gone, or left out by the filter). Only
    // equal names share, so entries in another order would cost sharing,
    // never a wrong entry.
    while (p.Next < p.Count) {
        const TRecord& old = p.Record(p.Next);
        if (!platform::ListingOrder(p.Text(old.Text, old.NameLen), entry.FileName))
            break;
        ++p.Next;
    }
    if (p.Next == p.Count)
        return false;
    const TRecord& old = p.Record(p.Next);
    const std::string_view texts = p.Text(old.Text, std::size_t{old.NameLen} + old.TitleLen);
    if (texts.substr(0, old.NameLen) != entry.FileName || texts.substr(old.NameLen) != entry.MisName)
        return false;
    ++p.Next;
    const uint32_t chunk = p.ChunkIn[old.Text >> TextChunkBits];
    pos = (chunk << TextChunkBits) | (old.Text & (TextChunkBytes - 1));
    p.Used[chunk] += texts.size();
    return true;
}

void TMisStore::Finish()
{
    if (!previous_)
        return;
    const std::unique_ptr<TPrevious> p = std::move(previous_);
    // A taken over chunk that this store's entries use for less than half is
    // let go, its few texts copied into this store's own chunks.
    std::vector<char> sparse(p->TakenOver, 0);
    bool any = false;
    for (std::size_t c = 0; c < p->TakenOver; ++c) {
        sparse[c] = p->Used[c] < TextChunkBytes / 2;
        any = any || (sparse[c] && p->Used[c] > 0);
    }
    if (any) {
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t chunk = RecordAt(i).Text >> TextChunkBits;
            if (chunk < p->TakenOver && sparse[chunk]) {
                std::shared_ptr<TRecord[]>& records = recordChunks_[i / RecordsPerChunk];
                if (records.use_count() != 1) {
                    // Shared with the previous store, which must not change.
                    auto own = std::make_shared_for_overwrite<TRecord[]>(RecordsPerChunk);
                    std::memcpy(own.get(), records.get(), sizeof(TRecord) * RecordsPerChunk);
                    records = std::move(own);
                }
                TRecord& r = records[i % RecordsPerChunk];
                const std::string_view texts = TextAt(r.Text, std::size_t{r.NameLen} + r.TitleLen);
                r.Text = Place(texts.substr(0, r.NameLen), texts.substr(r.NameLen));
            }
        }
    }
    for (std::size_t c = 0; c < p->TakenOver; ++c)
        if (sparse[c])
            textChunks_[c].reset();
}

} // namespace kmfm
