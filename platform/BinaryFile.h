#pragma once
// Sequential, exact-length reads of one file, front to back. Every shortfall or
// failure raises EInOutError naming the file; the file is closed on every path.
#include <cstddef>
#include <string>

namespace kmfm::platform {

class TBinaryFile {
public:
    // Opens an existing file read-only (others may keep reading and writing it).
    // Raises EInOutError "File not found", "Path not found", "File access
    // denied" (also for a folder), ...
    explicit TBinaryFile(std::string fileName);
    ~TBinaryFile();
    TBinaryFile(const TBinaryFile&) = delete;
    TBinaryFile& operator=(const TBinaryFile&) = delete;

    // Reads exactly count bytes or raises EInOutError "Read beyond end of file".
    void BlockRead(void* buffer, std::size_t count);

    const std::string& FileName() const noexcept { return fileName_; }

private:
    void Refill();

    std::string fileName_;
    int fd_{-1};
    // Reads go through a small buffer: mission files are read in many tiny
    // fields, and one system call per field would dominate a directory scan.
    static constexpr std::size_t BufferSize = 64 * 1024;
    unsigned char* buffer_{nullptr};
    std::size_t begin_{0};
    std::size_t end_{0};
};

} // namespace kmfm::platform
