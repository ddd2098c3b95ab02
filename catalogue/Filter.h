// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Whether a catalogue entry passes the five category filters.
#include "catalogue/FilterSettings.h"
#include "catalogue/MisInfo.h"

namespace kmfm {

bool PassFilter(const TMisInfo& entry, const TFilterSettings& settings);

} // namespace kmfm
