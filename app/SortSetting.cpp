// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "app/SortSetting.h"

#include "app/Settings.h"

namespace kmfm {

std::string ReadSortOrderName()
{
    const TIniFile settings{SettingsFileName()};
    return settings.ReadString(SortSection, SortKeyName, {});
}

void WriteSortOrderName(const std::string& name)
{
    TIniFile settings{SettingsFileName()};
    settings.WriteString(SortSection, SortKeyName, name);
}

} // namespace kmfm
