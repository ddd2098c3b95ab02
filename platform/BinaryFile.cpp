// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/BinaryFile.h"

#include "platform/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kmfm::platform {

TListedFolder::TListedFolder(const std::string& folder) : folder_{folder}
{
    if (folder_.empty())
        return; // names are then relative to the working folder: opened as they are
    do {
        fd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
}

TListedFolder::~TListedFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

const char* TListedFolder::NameIn(const std::string& path) const noexcept
{
    if (fd_ < 0 || path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0)
        return nullptr;
    return path.c_str() + folder_.size();
}

TBinaryFile::TBinaryFile(const std::string& fileName, const TListedFolder* listed) : fileName_{fileName}
{
    const char* nameInFolder = listed ? listed->NameIn(fileName) : nullptr;
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none
    // comes; on a regular file the flag changes nothing.
    do {
        fd_ = nameInFolder ? ::openat(listed->Fd(), nameInFolder, O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                           : ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        RaiseInOutError(errno, fileName);
    if (listed)
        return;
    struct stat st {};
    const int statError = ::fstat(fd_, &st) == 0 ? 0 : errno;
    if (statError == 0 && S_ISREG(st.st_mode))
        return;
    // The destructor does not run for a constructor that throws.
    ::close(fd_);
    fd_ = -1;
    if (statError != 0)
        RaiseErrno(statError);
    // A folder is refused as reading one would refuse it; a FIFO, a device or
    // a socket would block, never end or hand out whatever it holds.
    if (S_ISDIR(st.st_mode))
        RaiseErrno(EISDIR);
    throw EInOutError{EInOutError::NotRegularFile, EInOutError::ReasonText(EInOutError::NotRegularFile), fileName};
}

TBinaryFile::~TBinaryFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TBinaryFile::Gather(std::size_t count)
{
    if (count > BufferSize)
        RaiseBeyondEnd(); // unreachable for 16-bit lengths; never overrun the buffer
    if (begin_ > 0) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    while (end_ < count) {
        if (atEnd_)
            RaiseBeyondEnd();
        const ssize_t got = ::read(fd_, buffer_ + end_, BufferSize - end_);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            RaiseErrno(errno);
        }
        if (got == 0)
            atEnd_ = true;
        end_ += static_cast<std::size_t>(got);
    }
}

void TBinaryFile::ReadSlow(void* buffer, std::size_t count)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        if (begin_ == end_)
            Gather(1);
        const std::size_t take = std::min(count, end_ - begin_);
        std::memcpy(out, buffer_ + begin_, take);
        begin_ += take;
        out += take;
        count -= take;
    }
}

void TBinaryFile::RaiseBeyondEnd() const
{
    throw EInOutError{EInOutError::ReadBeyondEnd, EInOutError::ReasonText(EInOutError::ReadBeyondEnd),
                      std::string{fileName_}};
}

void TBinaryFile::RaiseErrno(int errnoValue) const
{
    RaiseInOutError(errnoValue, std::string{fileName_});
}

} // namespace kmfm::platform
