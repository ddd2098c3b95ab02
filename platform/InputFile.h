// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A regular file read front to back in blocks of any length, for copying it.
#include <cstddef>
#include <string>

namespace kmfm::platform {

class TInputFile {
public:
    // Raises EInOutError naming the file when it cannot be opened or is no
    // regular file (a FIFO or a device is refused without waiting for it).
    explicit TInputFile(const std::string& path);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    // Up to size bytes, 0 at the end; raises EInOutError naming the file.
    std::size_t Read(void* data, std::size_t size);
    long long Size() const noexcept { return size_; }

private:
    std::string path_;
    int fd_{-1};
    long long size_{0};
};

} // namespace kmfm::platform
