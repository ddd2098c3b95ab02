// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// GCC 12 reports a false -Wrestrict inside std::string when one of its copies
// is inlined into a caller at -O3 (an overlap between a string and a literal,
// which cannot happen). Only the statement that triggers it is wrapped, so
// other compilers, other versions and the rest of the file keep the warning.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define KMFM_GCC12_FALSE_RESTRICT_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define KMFM_GCC12_FALSE_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define KMFM_GCC12_FALSE_RESTRICT_BEGIN
#define KMFM_GCC12_FALSE_RESTRICT_END
#endif
