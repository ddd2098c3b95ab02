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
