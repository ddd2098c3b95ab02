// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/InputFile.h"

#include "platform/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm::platform {

TInputFile::TInputFile(const std::string& path) : path_{path}
{
    do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        RaiseInOutError(errno, path);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd_);
        fd_ = -1;
        if (folder)
            RaiseInOutError(EISDIR, path);
        if (!S_ISREG(st.st_mode) && st.st_mode != 0)
            throw EInOutError{EInOutError::NotRegularFile, EInOutError::ReasonText(EInOutError::NotRegularFile), path};
        RaiseInOutError(error, path);
    }
    size_ = st.st_size;
}

TInputFile::~TInputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t TInputFile::Read(void* data, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd_, data, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            RaiseInOutError(errno, path_);
    }
}

} // namespace kmfm::platform
