// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Sequential, exact-length reads of one file, front to back. Every shortfall or
// failure raises EInOutError naming the file; the file is closed on every path.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kmfm::platform {

// A folder held open while a scan reads the files its listing has just found
// there. Each is then opened by its name inside the folder, which spares the
// system the walk along the folder's path for every file, and without a
// second look at its kind: the listing has made it.
class TListedFolder {
public:
    // folder as the scan joins names to it (with its final separator). A
    // folder that cannot be opened leaves its files to be opened by path.
    explicit TListedFolder(const std::string& folder);
    ~TListedFolder();
    TListedFolder(const TListedFolder&) = delete;
    TListedFolder& operator=(const TListedFolder&) = delete;

    // The folder's descriptor and the name of path inside it, or -1 when
    // the folder is not open or path does not start with it.
    int Fd() const noexcept { return fd_; }
    const char* NameIn(const std::string& path) const noexcept;

private:
    std::string folder_;
    int fd_{-1};
};

class TBinaryFile {
public:
    // The largest run of bytes View() can hand out in one piece.
    static constexpr std::size_t BufferSize = 64 * 1024;

    // Opens an existing regular file read-only (others may keep reading and
    // writing it). Raises EInOutError "File not found", "Path not found",
    // "File access denied" (also for a folder), "Not a regular file" (a FIFO,
    // a device, a socket: refused without waiting for them), ... The name is
    // referred to, not copied (a directory scan opens thousands of files): it
    // must outlive this object.
    //
    // A file of a listed folder skips the check after opening: the listing
    // has made it already, and the extra system call was an eighth of a
    // directory scan's cost. Should the file have been replaced by something
    // else since, it still does not block (a FIFO without writer reads as an
    // empty file) and a folder fails at the first read with "File access
    // denied".
    explicit TBinaryFile(const std::string& fileName, const TListedFolder* listed = nullptr);
    ~TBinaryFile();
    TBinaryFile(const TBinaryFile&) = delete;
    TBinaryFile& operator=(const TBinaryFile&) = delete;

    // Reads exactly count bytes or raises EInOutError "Read beyond end of file".
    void BlockRead(void* buffer, std::size_t count)
    {
        if (end_ - begin_ < count) {
            ReadSlow(buffer, count);
            return;
        }
        std::memcpy(buffer, buffer_ + begin_, count);
        begin_ += count;
    }

    // Reads exactly count (<= BufferSize) bytes and returns them in place,
    // without copying; the view lasts until the next read.
    std::string_view View(std::size_t count)
    {
        if (end_ - begin_ < count)
            Gather(count);
        const auto* at = reinterpret_cast<const char*>(buffer_ + begin_);
        begin_ += count;
        return {at, count};
    }

    uint8_t ReadU8()
    {
        uint8_t v;
        BlockRead(&v, 1);
        return v;
    }
    uint16_t ReadU16()
    {
        const auto b = View(2);
        return Le(b, 2);
    }
    uint32_t ReadU32()
    {
        const auto b = View(4);
        return Le(b, 4);
    }
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }

    std::string FileName() const { return std::string{fileName_}; }

private:
    static uint32_t Le(std::string_view b, int n)
    {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(b[i]);
        return v;
    }
    // Moves what is left to the front and reads until count bytes are there.
    void Gather(std::size_t count);
    void ReadSlow(void* buffer, std::size_t count);
    [[noreturn]] void RaiseBeyondEnd() const;
    [[noreturn]] void RaiseErrno(int errnoValue) const;

    std::string_view fileName_;
    int fd_{-1};
    bool atEnd_{false};
    std::size_t begin_{0};
    std::size_t end_{0};
    // Left uninitialised on purpose: every byte is written by read() before it
    // is looked at, and clearing 64 KiB per file would show in a directory scan.
    unsigned char buffer_[BufferSize];
};

} // namespace kmfm::platform
