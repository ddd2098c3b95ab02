#pragma once
// The catalogue: the entries of one directory scan, and the file kind scanned.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kmfm {

class TMission;

struct TMisInfo {
    std::string FileName; // name as listed, without folder
    int32_t StartTime{};
    int TimeOfDay{}; // TTimeOfDay
    uint8_t Cloudy{};
    uint8_t Side{};       // side code itself
    std::string MisClass; // MisClassToStr
    std::string MisName;  // title without leading characters <= 32
    std::string MisType;  // MisTypeToStr
    int FTime{};          // minutes
    int WingSize{};       // 1..255
};

// The entry a scan makes of a file the reader loaded: the listing and
// kmfm-list --info describe a mission alike.
TMisInfo EntryOf(const std::string& fileName, const TMission& mission);

// The file kind of a catalogue: mission files or flight recordings.
enum class TFileKind { Mission, Video };
inline constexpr TFileKind FileTypeMission = TFileKind::Mission;
inline constexpr TFileKind FileTypeVideo = TFileKind::Video;
inline constexpr std::string_view MissionPattern = "*.mis";
inline constexpr std::string_view VideoPattern = "*.trk";

// The search pattern of a file kind ("*.mis" / "*.trk").
std::string PatternOf(TFileKind kind);

// The accepted entries of one scan, in listing order.
using TMisEntries = std::vector<TMisInfo>;

struct TScanFailure {
    std::string FileName; // name as listed, without folder
    std::string Message;  // the failure, e.g. "Read beyond end of file"
};

// ---- the program-wide state the dialogs write and ScanMisFiles reads --------
//
// The scan itself (catalogue/Scan.h) takes all of this as parameters; these
// are what the dialogs set and what ScanMisFiles hands on.

// MisTable never shrinks: entries past the last scan's count keep what an
// earlier scan left, and it grows when a directory holds more entries.
extern TMisEntries MisTable;
extern int MisCount;
extern TFileKind FileType;

// A usual mission folder fits without the table growing during a scan.
inline constexpr std::size_t InitialMisTableSize = 513;

struct TScanResult {
    int Count{};
    std::vector<TScanFailure> Failures; // in listing order
};

// Fills MisTable from index 0 with the accepted entries of Dir (a folder with
// a final separator) for FileType and the program-wide Filter, and returns
// their count. A file that fails to load is recorded in Failures and the scan
// goes on.
TScanResult ScanMisFiles(const std::string& Dir, TMission& Mission);

} // namespace kmfm
