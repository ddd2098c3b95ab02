// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "app/Trash.h"

#include "platform/Errors.h"
#include "platform/FileRename.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace kmfm {

namespace {

// A record is a few lines; anything longer is no record of ours to trust.
constexpr std::streamsize MostRecordBytes = 64 * 1024;

[[noreturn]] void BadRecord(const std::string& infoPath, const std::string& why)
{
    throw platform::EInOutError{platform::EInOutError::DiskReadError, "not a trash record: " + why, infoPath};
}

std::string Parent(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string{"/"} : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Unescaped(const std::string& escaped, const std::string& infoPath)
{
    std::string bytes;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            bytes += escaped[i];
            continue;
        }
        const int high = i + 2 < escaped.size() ? HexDigit(escaped[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(escaped[i + 2]) : -1;
        if (low < 0)
            BadRecord(infoPath, "a broken escape in Path=");
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (bytes.find('\0') != std::string::npos)
        BadRecord(infoPath, "a NUL in Path=");
    return bytes;
}

// A relative Path= counts from the top of the file system whose trash holds
// the record: <top>/.Trash-<uid>/info/... or <top>/.Trash/<uid>/info/....
std::string TopOfTrash(const std::string& infoPath)
{
    const std::string trash = Parent(Parent(infoPath));
    if (BaseName(trash).starts_with(".Trash-"))
        return Parent(trash);
    if (BaseName(Parent(trash)) == ".Trash")
        return Parent(Parent(trash));
    return {};
}

bool HasDotDotStep(const std::string& path)
{
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (path.compare(at, end - at, "..") == 0 && end - at == 2)
            return true;
        at = end + 1;
    }
    return false;
}

} // namespace

std::optional<platform::TTrashed> MoveToTrash(const std::string& path)
{
    // $XDG_DATA_HOME, or ~/.local/share without it.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return platform::MoveToTrashFolder(path, {QFile::encodeName(data).toStdString(), ::geteuid()});
}

void DeletePermanently(const std::string& path)
{
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        throw platform::EInOutError{error, std::strerror(error), path};
    }
}

TDeleteOutcome DeletePermanently(const std::vector<std::string>& paths)
{
    TDeleteOutcome outcome;
    for (const std::string& path : paths) {
        try {
            DeletePermanently(path);
            ++outcome.Deleted;
        } catch (const platform::EInOutError& error) {
            outcome.Failures.emplace_back(error.what());
        }
    }
    return outcome;
}

TTrashRecord ReadTrashRecord(const std::string& infoPath)
{
    std::ifstream in{infoPath, std::ios::binary};
    if (!in)
        platform::RaiseInOutError(errno, infoPath);
    std::string text(static_cast<std::size_t>(MostRecordBytes) + 1, '\0');
    in.read(text.data(), MostRecordBytes + 1);
    if (in.bad())
        platform::RaiseInOutError(EIO, infoPath);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > static_cast<std::size_t>(MostRecordBytes))
        BadRecord(infoPath, "too long");

    TTrashRecord record;
    bool inGroup = false;
    bool seenGroup = false;
    bool seenPath = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inGroup = line == "[Trash Info]";
            seenGroup = seenGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        // The first of a key counts, as desktop files have it.
        if (line.starts_with("Path=") && !seenPath) {
            record.Path = Unescaped(line.substr(5), infoPath);
            seenPath = true;
        } else if (line.starts_with("DeletionDate=") && record.DeletionDate.empty()) {
            record.DeletionDate = line.substr(13);
        }
    }
    if (!seenGroup)
        BadRecord(infoPath, "no [Trash Info] group");
    if (!seenPath || record.Path.empty())
        BadRecord(infoPath, "no Path=");
    if (HasDotDotStep(record.Path))
        BadRecord(infoPath, "a \"..\" in Path=");
    if (record.Path.front() != '/') {
        const std::string top = TopOfTrash(infoPath);
        if (top.empty())
            BadRecord(infoPath, "a relative Path= in the home trash");
        record.Path = (top == "/" ? top : top + "/") + record.Path;
    }
    return record;
}

ENameTaken::ENameTaken(std::string path, const std::string& heldBy)
    : platform::Exception{"\"" + path + "\" was not put back: another file has taken its name meanwhile. " +
                          "Both are kept; the one not put back is at \"" + heldBy + "\"."},
      path_{std::move(path)}
{
}

std::string RestoreFromTrash(const platform::TTrashed& trashed)
{
    const TTrashRecord record = ReadTrashRecord(trashed.InfoPath);
    try {
        platform::RenameNoReplace(trashed.TrashedPath, record.Path);
    } catch (const platform::ERenameError& error) {
        if (error.Errno() == EEXIST)
            throw ENameTaken{record.Path, trashed.TrashedPath};
        throw;
    }
    // The file is back; a record left behind would only show a ghost in the
    // desktop's trash, and the file's return is what counts.
    ::unlink(trashed.InfoPath.c_str());
    return record.Path;
}

void UndoRename(const std::string& from, const std::string& to)
{
    try {
        platform::RenameNoReplace(to, from);
    } catch (const platform::ERenameError& error) {
        if (error.Errno() == EEXIST)
            throw ENameTaken{from, to};
        throw;
    }
}

} // namespace kmfm
