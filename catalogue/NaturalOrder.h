// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Texts in the order people expect from their file managers: letter case
// aside, accents after the letters, and runs of digits by their value, so
// "Rec 3" comes before "Rec 29". Through ICU's collation of a locale.
#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace kmfm {

// The locale whose collation orders texts when none is given: LC_ALL, then
// LC_COLLATE, then LANG, as the C library reads them; "" (ICU's root order)
// for "C", "POSIX" or none.
std::string CollationLocale();

class TNaturalOrder {
public:
    // locale: an ICU or POSIX locale name ("de_DE.UTF-8", "sv"); "" for the
    // root order. Raises std::runtime_error when ICU cannot open one.
    explicit TNaturalOrder(const std::string& locale);
    ~TNaturalOrder();
    TNaturalOrder(const TNaturalOrder&) = delete;
    TNaturalOrder& operator=(const TNaturalOrder&) = delete;

    // A key whose byte order (as std::string compares) is the natural order
    // of the texts. Sorting many texts wants one key per text: comparing keys
    // never walks a shared beginning through the collation again.
    // Windows-1252, as mission texts are stored.
    std::string KeyOf1252(std::string_view text) const;

    // <0, 0, >0: a before, alike, after b (Windows-1252 texts).
    int Compare1252(std::string_view a, std::string_view b) const;

private:
    std::string KeyOf(const std::u16string& text) const;
    UCollator* collator_;
};

} // namespace kmfm
