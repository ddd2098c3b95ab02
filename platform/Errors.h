// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The input/output, file-open, settings-write and floating-point errors. Core code
// reports every failure by throwing one of these; the windows catch them at the
// edge of each event handler and show the error box.
#include <stdexcept>
#include <string>

namespace kmfm::platform {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Input/output error of a file operation. ErrorCode follows the classic
// run-time library codes, so callers and tests can tell the failures apart.
class EInOutError : public Exception {
public:
    enum : int {
        FileNotFound = 2,
        PathNotFound = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        InvalidFileName = 123,
        ReadBeyondEnd = 100,
        DiskReadError = 101,
        // Not a classic code: the file exists but is a FIFO, a device or a
        // socket, which no mission file is.
        NotRegularFile = 1000,
    };

    // what() is "<file>: <reason>" so an error box always names the file.
    // systemError is the errno the failure came from, 0 when none did.
    EInOutError(int errorCode, std::string reason, std::string fileName, int systemError = 0);

    int ErrorCode() const noexcept { return errorCode_; }
    const std::string& Reason() const noexcept { return reason_; }
    const std::string& FileName() const noexcept { return fileName_; }
    // The system's own error number behind the classic code (EISDIR behind
    // AccessDenied, ELOOP behind PathNotFound), 0 when there was none.
    int SystemError() const noexcept { return systemError_; }

    // The reason texts of the codes above ("File not found", ...).
    static std::string ReasonText(int errorCode);

private:
    int errorCode_;
    std::string reason_;
    std::string fileName_;
    int systemError_;
};

// Maps an errno value from open/read to an EInOutError for that file.
[[noreturn]] void RaiseInOutError(int errnoValue, const std::string& fileName);

// A picture or resource file that cannot be opened.
class EFOpenError : public Exception {
public:
    EFOpenError(const std::string& fileName, const std::string& reason);
};

// A settings file that cannot be written: "Unable to write to <path>".
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// Floating-point errors of the arithmetic (six-byte real overflow and the like).
class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

} // namespace kmfm::platform
