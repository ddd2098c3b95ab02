// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Errors.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kmfm::platform {

EInOutError::EInOutError(int errorCode, std::string reason, std::string fileName, int systemError)
    : Exception(fileName + ": " + reason),
      errorCode_{errorCode},
      reason_{std::move(reason)},
      fileName_{std::move(fileName)},
      systemError_{systemError}
{
}

std::string EInOutError::ReasonText(int errorCode)
{
    switch (errorCode) {
    case FileNotFound: return "File not found";
    case PathNotFound: return "Path not found";
    case TooManyOpenFiles: return "Too many open files";
    case AccessDenied: return "File access denied";
    case InvalidFileName: return "Invalid filename";
    case ReadBeyondEnd: return "Read beyond end of file";
    case DiskReadError: return "Disk read error";
    case NotRegularFile: return "Not a regular file";
    default: return "I/O error " + std::to_string(errorCode);
    }
}

namespace {

// A missing file is "File not found" only when the folder it should be in
// exists; otherwise the path itself is wrong.
bool ParentFolderExists(const std::string& fileName)
{
    const auto slash = fileName.find_last_of('/');
    if (slash == std::string::npos)
        return true; // relative to the current folder, which exists
    const std::string parent = slash == 0 ? std::string{"/"} : fileName.substr(0, slash);
    struct stat st {};
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void RaiseInOutError(int errnoValue, const std::string& fileName)
{
    int code = 0;
    switch (errnoValue) {
    case ENOENT:
        code = fileName.empty() || ParentFolderExists(fileName) ? EInOutError::FileNotFound : EInOutError::PathNotFound;
        break;
    case ENOTDIR:
    case ELOOP: code = EInOutError::PathNotFound; break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: code = EInOutError::AccessDenied; break;
    case EMFILE:
    case ENFILE: code = EInOutError::TooManyOpenFiles; break;
    case ENAMETOOLONG: code = EInOutError::InvalidFileName; break;
    case EIO: code = EInOutError::DiskReadError; break;
    default:
        // No classic code fits; keep the system's own words so the message
        // still says what went wrong.
        throw EInOutError{errnoValue, std::strerror(errnoValue), fileName, errnoValue};
    }
    throw EInOutError{code, EInOutError::ReasonText(code), fileName, errnoValue};
}

EFOpenError::EFOpenError(const std::string& fileName, const std::string& reason)
    : Exception("Cannot open file \"" + fileName + "\". " + reason)
{
}

} // namespace kmfm::platform
