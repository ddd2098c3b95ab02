// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Steam's text key-value files (libraryfolders.vdf): quoted keys, each with
// a quoted value or a braced block of further keys; "//" starts a comment.
// A reader of its own: the format is a few lines of grammar, and no library
// for it is packaged.
#include <string>
#include <string_view>
#include <vector>

namespace kmfm::platform {

struct TVdfEntry;

struct TVdfNode {
    std::string Value;               // for a key with a value
    std::vector<TVdfEntry> Children; // for a block, in file order
    bool Block = false;

    // The first child of that name, compared without regard to ASCII case
    // (Steam writes "LibraryFolders" in old files, "libraryfolders" now);
    // null when none.
    const TVdfNode* Find(std::string_view key) const;
};

// A pair of its own: std::pair would need the node complete where the node
// is still being declared.
struct TVdfEntry {
    std::string Key;
    TVdfNode Node;
};

// The whole text as one block. Raises platform::Exception naming what is
// wrong and where (an unclosed quote or block, a key without value, a stray
// brace, nesting too deep) for text that is not such a file.
TVdfNode ParseVdf(std::string_view text);

// Reads and parses file; raises EInOutError when it cannot be read,
// platform::Exception "<file>: <what>" when it cannot be parsed.
TVdfNode ReadVdfFile(const std::string& fileName);

} // namespace kmfm::platform
