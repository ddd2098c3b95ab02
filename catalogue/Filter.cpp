// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/Filter.h"

#include "catalogue/FilterCaptions.h"

namespace kmfm {

namespace {

// A category that is switched off lets everything through; one that is on,
// what any of its ticked flags stands for.
bool PassCategory(const TFilterCategory& category, const TMisInfo& entry, const TFilterSettings& settings)
{
    if (!(settings.*category.Switch))
        return true;
    for (const TFilterFlag& flag : category.Flags)
        if (settings.*flag.Flag && Matches(category, flag, entry))
            return true;
    return false;
}

} // namespace

bool PassFilter(const TMisInfo& entry, const TFilterSettings& settings)
{
    for (const TFilterCategory& category : FilterCategories)
        if (!PassCategory(category, entry, settings))
            return false;
    return true;
}

} // namespace kmfm
