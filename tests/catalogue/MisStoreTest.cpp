// The compact store: every entry comes back as it went in, at the widths a
// mission stores (16-bit text lengths, byte-sized codes), across the chunks
// the store grows by, with texts that never move; what does not fit is
// refused and leaves the store as it was.
#include "catalogue/MisStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace kmfm {
namespace {

TMisInfo Entry(std::string file, std::string title, std::string cls = "Pilot Mission", std::string type = "CAP")
{
    TMisInfo e{};
    e.FileName = std::move(file);
    e.MisName = std::move(title);
    e.MisClass = std::move(cls);
    e.MisType = std::move(type);
    e.StartTime = 400000;
    e.TimeOfDay = 1;
    e.Side = 3;
    e.Cloudy = 1;
    e.FTime = 42;
    e.WingSize = 4;
    return e;
}

void ExpectEntry(const TMisView& got, const TMisInfo& want, const std::string& context)
{
    EXPECT_EQ(got.FileName, want.FileName) << context;
    EXPECT_EQ(got.MisName, want.MisName) << context;
    EXPECT_EQ(got.MisClass, want.MisClass) << context;
    EXPECT_EQ(got.MisType, want.MisType) << context;
    EXPECT_EQ(got.StartTime, want.StartTime) << context;
    EXPECT_EQ(got.TimeOfDay, want.TimeOfDay) << context;
    EXPECT_EQ(got.Side, want.Side) << context;
    EXPECT_EQ(got.Cloudy, want.Cloudy) << context;
    EXPECT_EQ(got.FTime, want.FTime) << context;
    EXPECT_EQ(got.WingSize, want.WingSize) << context;
    const TMisInfo copy = got.Info();
    EXPECT_EQ(copy.FileName, want.FileName) << context;
    EXPECT_EQ(copy.MisName, want.MisName) << context;
    EXPECT_EQ(copy.MisClass, want.MisClass) << context;
    EXPECT_EQ(copy.FTime, want.FTime) << context;
}

TEST(MisStore, EntriesComeBackAsTheyWentInAtTheEdgesOfEachField)
{
    std::vector<TMisInfo> in;
    in.push_back(Entry("", "", "", "")); // nothing but numbers
    TMisInfo extremes = Entry("x.mis", "t");
    extremes.StartTime = INT32_MIN;
    extremes.FTime = INT_MAX;
    extremes.WingSize = 255;
    extremes.TimeOfDay = 0;
    extremes.Side = 255;
    extremes.Cloudy = 0;
    in.push_back(extremes);
    // A title's length field is 16-bit: the longest title, and bytes of the
    // code page's upper half and control bytes kept as they are.
    in.push_back(Entry(std::string(255, 'n'), std::string(65535, '\x9d')));
    in.push_back(Entry("\xe9t\xe9.mis", std::string{"A\0B\x80", 4}, "General Mission", "Escort"));
    TMisStore store;
    for (const TMisInfo& e : in)
        store.Append(e);
    ASSERT_EQ(store.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        ExpectEntry(store[i], in[i], "entry " + std::to_string(i));
    std::size_t i = 0;
    for (const TMisView v : store)
        EXPECT_EQ(v.FileName, in[i++].FileName);
    EXPECT_EQ(i, in.size());
    EXPECT_EQ(store.TextBytes(), 0 + 6 + 255 + 65535 + 7 + 4U);
}

// Enough entries for several chunks of records (4,096 each) and of texts
// (128 KiB each, here about 500 entries a chunk).
TEST(MisStore, ManyEntriesAcrossChunksAndTextsThatStayWhereTheyAre)
{
    const auto nth = [](std::size_t n) {
        TMisInfo e =
            Entry("m" + std::to_string(n) + ".mis", std::string(200 + n % 100, static_cast<char>('a' + n % 26)),
                  n % 3 == 0 ? "Training Mission" : "Pilot Mission", n % 2 == 0 ? "CAP" : "Escort");
        e.FTime = static_cast<int>(n);
        e.WingSize = static_cast<int>(n % 256);
        return e;
    };
    TMisStore store;
    store.Append(nth(0));
    const TMisView first = store[0];
    constexpr std::size_t Count = 3 * 4096 + 7;
    for (std::size_t n = 1; n < Count; ++n)
        store.Append(nth(n));
    ASSERT_EQ(store.size(), Count);
    // A view taken before the rest were added still reads the same bytes.
    ExpectEntry(first, nth(0), "first, seen before the rest came");
    for (std::size_t n = 0; n < Count; n += 97)
        ExpectEntry(store[n], nth(n), "entry " + std::to_string(n));
    ExpectEntry(store[Count - 1], nth(Count - 1), "last");
    // The class and type texts are held once for all entries.
    EXPECT_EQ(store[0].MisClass.data(), store[3].MisClass.data());
    EXPECT_EQ(store[1].MisType.data(), store[Count - 2].MisType.data());
}

TEST(MisStore, WhatDoesNotFitIsRefusedAndTheStoreStaysAsItWas)
{
    struct TCase {
        const char* what;
        TMisInfo entry;
        bool length; // std::length_error, else std::out_of_range
    };
    TMisInfo wing = Entry("w.mis", "t");
    wing.WingSize = 256;
    TMisInfo negative = Entry("n.mis", "t");
    negative.WingSize = -1;
    TMisInfo time = Entry("t.mis", "t");
    time.TimeOfDay = 256;
    const TCase cases[] = {
        {"a title of 65,536 bytes", Entry("a.mis", std::string(65536, 't')), true},
        {"a file name of 65,536 bytes", Entry(std::string(65536, 'f'), "t"), true},
        {"a class text of 65,536 bytes", Entry("c.mis", "t", std::string(65536, 'c')), true},
        {"wing size 256", wing, false},
        {"wing size -1", negative, false},
        {"time of day 256", time, false},
    };
    for (const TCase& c : cases) {
        TMisStore store;
        store.Append(Entry("kept.mis", "Kept"));
        if (c.length)
            EXPECT_THROW(store.Append(c.entry), std::length_error) << c.what;
        else
            EXPECT_THROW(store.Append(c.entry), std::out_of_range) << c.what;
        ASSERT_EQ(store.size(), 1U) << c.what;
        ExpectEntry(store[0], Entry("kept.mis", "Kept"), c.what);
        store.Append(Entry("next.mis", "Next"));
        ASSERT_EQ(store.size(), 2U) << c.what;
        ExpectEntry(store[1], Entry("next.mis", "Next"), std::string{c.what} + ", then another");
    }
}

TEST(MisStore, MovedAndClearedStores)
{
    TMisStore a;
    a.Append(Entry("a.mis", "A"));
    TMisStore b = std::move(a);
    ASSERT_EQ(b.size(), 1U);
    EXPECT_EQ(b[0].MisName, "A");
    b.Clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.TextBytes(), 0U);
    b.Append(Entry("b.mis", "B"));
    EXPECT_EQ(b[0].FileName, "b.mis");
}

} // namespace
} // namespace kmfm
