// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A mission's briefing as the player reads it.
#include <string>
#include <string_view>

namespace kmfm {

// The briefing as stored, up to its first zero byte, with each CR LF, lone LF
// and lone CR as one LF (files from different editors mix them), in UTF-8.
std::string BriefingText(std::string_view stored);

} // namespace kmfm
