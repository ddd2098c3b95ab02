#include "catalogue/Catalogue.h"

#include "catalogue/Filter.h"
#include "mission/CodeTables.h"
#include "mission/TMission.h"
#include "platform/BinaryFile.h"
#include "platform/DirList.h"
#include "platform/Errors.h"

#include <exception>
#include <new>

namespace kmfm {

std::vector<TMisInfo> MisTable(InitialMisTableSize);
int MisCount{0};
std::string FileType{FileTypeMission};

std::string PatternOf(const std::string& fileType)
{
    return fileType == FileTypeVideo ? VideoPattern : MissionPattern;
}

namespace {

// Titles often start with blanks or stray control bytes the mission editor
// left behind; the list shows the name from its first visible character.
// Assigned in place: the entry's own room is reused from file to file.
void AssignWithoutLeadingControls(std::string& name, const std::string& title)
{
    std::size_t first = 0;
    while (first < title.size() && static_cast<unsigned char>(title[first]) <= 32)
        ++first;
    name.assign(title, first);
}

void FillEntry(TMisInfo& entry, const std::string& fileName, const TMission& m)
{
    entry.FileName = fileName;
    entry.StartTime = m.StartTime;
    entry.TimeOfDay = TimeOfDayOf(m.StartTime);
    entry.Cloudy = m.Cloudy;
    entry.Side = m.Side;
    entry.MisClass = MisClassToStr(m.MisClass);
    AssignWithoutLeadingControls(entry.MisName, m.Title);
    entry.MisType = MisTypeToStr(m.MisType);
    entry.FTime = m.FTime;
    entry.WingSize = m.WingSize;
}

std::string ReasonOf(const std::exception& e)
{
    // The in/out error's full message repeats the path; the failure list
    // already names the file, so keep only the reason.
    if (const auto* io = dynamic_cast<const platform::EInOutError*>(&e))
        return io->Reason();
    return e.what();
}

} // namespace

TScanResult ScanMisFiles(const std::string& Dir, TMission& Mission)
{
    TScanResult result;
    std::size_t count = 0;
    TMisInfo entry;
    // One path buffer for the whole folder: its room is allocated once.
    std::string path = Dir;
    const std::vector<std::string> names = platform::ListMatchingFiles(Dir + PatternOf(FileType));
    const platform::TListedFolder folder{Dir};
    for (const std::string& name : names) {
        path.resize(Dir.size());
        path += name;
        try {
            Mission.Load(path, &folder);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            result.Failures.push_back({name, ReasonOf(e)});
            continue;
        }
        if (Mission.WingSize == 0)
            continue;
        FillEntry(entry, name, Mission);
        if (!PassFilter(entry))
            continue;
        if (count < MisTable.size())
            MisTable[count] = entry;
        else
            MisTable.push_back(entry);
        ++count;
    }
    result.Count = static_cast<int>(count);
    return result;
}

} // namespace kmfm
