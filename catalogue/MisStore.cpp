#include "catalogue/MisStore.h"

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
    if (textChunks_.empty() || textUsed_ + n > TextChunkBytes) {
        if (textChunks_.size() == MaxTextChunks)
            throw std::length_error{"the catalogue's texts are full"};
        // Reserved first: a failing push_back must not lose the new chunk.
        textChunks_.reserve(textChunks_.size() + 1);
        textChunks_.push_back(std::make_unique_for_overwrite<char[]>(TextChunkBytes));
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
        recordChunks_.push_back(std::make_unique_for_overwrite<TRecord[]>(RecordsPerChunk));
    }
    // Last, so that a failure above leaves the store as it was (apart from
    // texts nobody points to).
    r.Text = Place(entry.FileName, entry.MisName);
    recordChunks_[count_ / RecordsPerChunk][count_ % RecordsPerChunk] = r;
    ++count_;
    textBytes_ += entry.FileName.size() + entry.MisName.size();
}

void TMisStore::Clear() noexcept
{
    *this = TMisStore{};
}

TMisView TMisStore::operator[](std::size_t i) const noexcept
{
    const TRecord& r = recordChunks_[i / RecordsPerChunk][i % RecordsPerChunk];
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

} // namespace kmfm
