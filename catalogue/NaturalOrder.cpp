// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/NaturalOrder.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <stdexcept>

namespace kmfm {

namespace {

// Windows-1252's 0x80 ... 0x9F; the five bytes it leaves undefined stand for
// themselves, as the system's text decoder has them.
constexpr char16_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::u16string From1252(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        wide += byte >= 0x80 && byte < 0xA0 ? High1252[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return wide;
}

} // namespace

std::string CollationLocale()
{
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        const std::string_view name{value};
        if (name == "C" || name == "POSIX" || name.starts_with("C."))
            return {};
        // ICU takes "de_DE" and "sv_SE@collation=..." but not the code set.
        std::string locale{name.substr(0, name.find('.'))};
        if (const std::size_t at = name.find('@');
            at != std::string_view::npos && locale.find('@') == std::string::npos)
            locale += name.substr(at);
        return locale;
    }
    return {};
}

TNaturalOrder::TNaturalOrder(const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status) || collator_ == nullptr)
        throw std::runtime_error{"no collation for the locale \"" + locale + "\": " + u_errorName(status)};
    // Secondary strength: "Alpha" and "ALPHA" are alike and keep their
    // listing order; "Café" still follows "Cafe".
    ucol_setStrength(collator_, UCOL_SECONDARY);
    ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator_);
        throw std::runtime_error{std::string{"numeric collation refused: "} + u_errorName(status)};
    }
}

TNaturalOrder::~TNaturalOrder()
{
    ucol_close(collator_);
}

std::string TNaturalOrder::KeyOf(const std::u16string& text) const
{
    const auto* units = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::string key(text.size() * 2 + 16, '\0');
    int32_t needed = ucol_getSortKey(collator_, units, length, reinterpret_cast<uint8_t*>(key.data()),
                                     static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(needed));
        needed = ucol_getSortKey(collator_, units, length, reinterpret_cast<uint8_t*>(key.data()),
                                 static_cast<int32_t>(key.size()));
    }
    // The key ends in a zero byte, which std::string order need not see.
    key.resize(needed > 0 ? static_cast<std::size_t>(needed - 1) : 0);
    return key;
}

std::string TNaturalOrder::KeyOf1252(std::string_view text) const
{
    return KeyOf(From1252(text));
}

int TNaturalOrder::Compare1252(std::string_view a, std::string_view b) const
{
    const std::u16string wa = From1252(a);
    const std::u16string wb = From1252(b);
    const UCollationResult r =
        ucol_strcoll(collator_, reinterpret_cast<const UChar*>(wa.data()), static_cast<int32_t>(wa.size()),
                     reinterpret_cast<const UChar*>(wb.data()), static_cast<int32_t>(wb.size()));
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

} // namespace kmfm
