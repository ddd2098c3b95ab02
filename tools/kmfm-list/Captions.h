// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// kmfm-list's filter options, all taken from the one table of captions
// (catalogue/FilterCaptions.h): the option names, the usage text's lines, and
// --list-captions, from which the build writes the bash completion and the
// manual page's option list.
#include <string>
#include <string_view>

namespace kmfm::tools {

// "[--wing LIST] [--type LIST] ..." for the synopsis.
std::string FilterSynopsis();
// The usage text's lines for the filter options, each wrapped at 80 columns.
std::string FilterOptionsHelp();
// One line per category, in the dialog's order: the option without its
// dashes, what its values are, then every caption; tab-separated.
std::string CaptionList();

} // namespace kmfm::tools
