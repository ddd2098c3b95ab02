#pragma once
// The catalogue: the entries of one directory scan, and the file kind scanned.
#include <cstdint>
#include <string>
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

inline constexpr const char* FileTypeMission = "Mission";
inline constexpr const char* FileTypeVideo = "Video";
inline constexpr const char* MissionPattern = "*.mis";
inline constexpr const char* VideoPattern = "*.trk";

// Program-wide catalogue state. MisTable never shrinks: entries past the last
// scan's count keep what an earlier scan left (the grid paints its initial
// empty rows from them), and it grows when a directory holds more entries.
extern std::vector<TMisInfo> MisTable;
extern int MisCount;
extern std::string FileType; // FileTypeMission or FileTypeVideo

// A usual mission folder fits without the table growing during a scan; a
// larger one makes it grow.
inline constexpr std::size_t InitialMisTableSize = 513;

struct TScanFailure {
    std::string FileName; // name as listed, without folder
    std::string Message;  // the failure, e.g. "Read beyond end of file"
};

struct TScanResult {
    int Count{};
    std::vector<TScanFailure> Failures; // in listing order
};

// Fills MisTable from index 0 with the accepted entries of Dir (a folder with
// a final separator) for the current FileType and returns their count. A file
// that fails to load is recorded in Failures and the scan goes on.
TScanResult ScanMisFiles(const std::string& Dir, TMission& Mission);

// The search pattern of a file kind ("*.mis" / "*.trk").
std::string PatternOf(const std::string& fileType);

} // namespace kmfm
