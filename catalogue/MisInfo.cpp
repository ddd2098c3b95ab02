// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/MisInfo.h"

namespace kmfm {

std::string PatternOf(TFileKind kind)
{
    return std::string{kind == TFileKind::Video ? VideoPattern : MissionPattern};
}

} // namespace kmfm
