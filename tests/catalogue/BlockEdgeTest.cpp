// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Names and texts that end exactly at the end of the block they are kept in:
// nothing is written or read past it. In this program every big block ends
// at a page that cannot be touched (or a sanitizer watches), so a single byte
// past the end stops the run where it happens, every time, not only when
// the byte behind happens to matter.
#include "catalogue/MisStore.h"
#include "platform/DirList.h"
#include "tests/support/GuardedBlocks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kmfm::test {
namespace {

// The fixture is only worth something where a byte past a block is seen.
TEST(BlockEdgeDeathTest, AByteWrittenPastABigBlockStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto write = [](std::size_t size) {
        auto block = std::make_unique<char[]>(size);
        // The place past the end is not known to the compiler, as in the code,
        // and the byte is written through a volatile pointer: clang may
        // otherwise leave out a block that is written and never read, and the
        // write with it.
        volatile std::size_t past = size;
        volatile char* bytes = block.get();
        bytes[past] = 1;
    };
    EXPECT_DEATH(write(GuardedBlockBytes), "");
    EXPECT_DEATH(write(2 * GuardedBlockBytes), "");
}

// A name of the longest length (255 bytes) and its NUL take 256 bytes: 256 of
// them fill a 64 KiB block to its last byte, whatever order the folder gives
// them in.
TEST(BlockEdge, AListingWhoseNamesFillABlockToItsLastByte)
{
    for (const int files : {256, 257, 512}) {
        SCOPED_TRACE(files);
        TTempDir tmp;
        std::vector<std::string> want;
        for (int i = 0; i < files; ++i) {
            std::string name = std::to_string(100000 + i);
            name += std::string(255 - 4 - name.size(), 'x') + ".mis";
            ASSERT_EQ(name.size(), 255U);
            tmp.Write(name, "m");
            want.push_back(name);
        }
        std::sort(want.begin(), want.end());
        const platform::TFileListing listing = platform::ListFiles(tmp.Dir() + "*.mis");
        ASSERT_EQ(listing.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(listing[i], want[i]) << i;
            EXPECT_EQ(listing[i].data()[listing[i].size()], '\0') << i;
        }
    }
}

TMisInfo Texts(std::string file, std::string title)
{
    TMisInfo e{};
    e.FileName = std::move(file);
    e.MisName = std::move(title);
    e.WingSize = 2;
    return e;
}

// The store's texts: a file name and title that end at the chunk's last
// byte, or one byte before it, then entries of every small size after them.
TEST(BlockEdge, StoredTextsThatEndAtTheChunksLastByte)
{
    constexpr std::size_t Chunk = 128 * 1024;
    for (const std::size_t shortBy : {0, 1, 2}) {
        SCOPED_TRACE(shortBy);
        std::vector<TMisInfo> entries;
        // Empty class and type texts take no bytes: the two titles and names
        // alone fill the chunk up to shortBy bytes before its end.
        const std::size_t title = Chunk / 2 - 5;
        entries.push_back(Texts("a.mis", std::string(title, 'a')));
        entries.push_back(Texts("b.mis", std::string(title - shortBy, 'b')));
        for (std::size_t n = 0; n < 4; ++n)
            entries.push_back(Texts(std::string(n, 'c'), std::string(n, 'd')));
        entries.push_back(Texts("z.mis", std::string(65000, 'z')));
        TMisStore store;
        for (const TMisInfo& e : entries)
            store.Append(e);
        TMisStore next = TMisStore::After(store);
        for (const TMisInfo& e : entries)
            next.Append(e);
        next.Finish();
        for (const TMisStore* s : {&store, &next}) {
            ASSERT_EQ(s->size(), entries.size());
            for (std::size_t i = 0; i < entries.size(); ++i) {
                EXPECT_EQ((*s)[i].FileName, entries[i].FileName) << i;
                EXPECT_EQ((*s)[i].MisName, entries[i].MisName) << i;
            }
        }
    }
}

} // namespace
} // namespace kmfm::test
