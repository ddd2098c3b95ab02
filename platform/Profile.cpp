// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Profile.h"

#include "platform/CompilerWarnings.h"
#include "platform/ProgramPath.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// One small line parser serves both directions. A general-purpose INI library
// would do for reading, but its writer rebuilds the whole file from its parsed
// model: comments at the end, blank lines, CR LF endings and the spacing around
// "=" do not survive, and its in-place save is neither atomic nor reliable about
// reporting a failed write. The player's file must keep every byte we do not
// mean to change, so the writer edits the text itself; and because reader and
// writer share the parser, the line the writer changes is exactly the line the
// reader reads (first match wins in both).

namespace kmfm::platform {

namespace {

constexpr std::string_view Blanks = " \t";

// One physical line: [begin, contentEnd) is the text, [contentEnd, next) its
// line ending ("\n", "\r\n" or nothing on a last line without one).
struct TLine {
    std::size_t begin{};
    std::size_t contentEnd{};
    std::size_t next{};
};

enum class TLineKind { Other, Section, Key };

struct TParsedLine {
    TLineKind kind{TLineKind::Other};
    std::string_view name;
    // Offsets into the whole text: just after "=", and the trimmed value.
    std::size_t afterEquals{};
    std::size_t valueBegin{};
    std::size_t valueEnd{};
};

std::vector<TLine> SplitLines(const std::string& text)
{
    std::vector<TLine> lines;
    std::size_t pos{0};
    while (pos < text.size()) {
        const auto newline = text.find('\n', pos);
        TLine line{pos, newline == std::string::npos ? text.size() : newline, 0};
        line.next = newline == std::string::npos ? text.size() : newline + 1;
        if (newline != std::string::npos && line.contentEnd > pos && text[line.contentEnd - 1] == '\r')
            --line.contentEnd;
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

TParsedLine ParseLine(const std::string& text, const TLine& line)
{
    const std::string_view whole{text};
    const std::string_view content = whole.substr(line.begin, line.contentEnd - line.begin);
    const std::string_view trimmed = Trim(content);
    TParsedLine parsed;
    if (trimmed.empty() || trimmed.front() == ';')
        return parsed;
    if (trimmed.front() == '[') {
        const auto close = trimmed.find(']');
        parsed.kind = TLineKind::Section;
        parsed.name = Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return parsed;
    }
    const auto equals = content.find('=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.kind = TLineKind::Key;
    parsed.name = Trim(content.substr(0, equals));
    parsed.afterEquals = line.begin + equals + 1;
    const std::string_view rest = content.substr(equals + 1);
    const std::string_view value = Trim(rest);
    parsed.valueBegin = value.empty() ? parsed.afterEquals
                                      : line.begin + equals + 1 + static_cast<std::size_t>(value.data() - rest.data());
    parsed.valueEnd = parsed.valueBegin + value.size();
    return parsed;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i{0}; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Where a key is, or where it would go.
struct TLookup {
    std::vector<TLine> lines;
    std::optional<std::size_t> keyLine;     // first matching key in a matching section
    std::optional<std::size_t> sectionLast; // first matching section: last key line, else its header
    std::optional<TParsedLine> key;
};

TLookup Find(const std::string& text, std::string_view section, std::string_view key)
{
    TLookup found;
    found.lines = SplitLines(text);
    bool inSection{false};
    bool inFirstSection{false};
    for (std::size_t i{0}; i < found.lines.size(); ++i) {
        const TParsedLine parsed = ParseLine(text, found.lines[i]);
        if (parsed.kind == TLineKind::Section) {
            inSection = SameName(parsed.name, section);
            inFirstSection = inSection && !found.sectionLast;
            if (inFirstSection)
                found.sectionLast = i;
        } else if (parsed.kind == TLineKind::Key && inSection) {
            if (inFirstSection)
                found.sectionLast = i;
            if (SameName(parsed.name, key)) {
                found.keyLine = i;
                found.key = parsed;
                return found;
            }
        }
    }
    return found;
}

std::optional<std::string> ReadWholeFile(const std::string& fileName)
{
    std::ifstream in{fileName, std::ios::binary};
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

// New lines follow the file's own habit, so a CR LF file stays all CR LF.
std::string DominantLineEnding(const std::string& text)
{
    std::size_t crlf{0};
    std::size_t lf{0};
    for (std::size_t i{0}; i < text.size(); ++i) {
        if (text[i] == '\n')
            (i > 0 && text[i - 1] == '\r' ? crlf : lf) += 1;
    }
    return crlf > lf ? "\r\n" : "\n";
}

std::string WithValue(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value)
{
    const TLookup found = Find(text, section, key);
    const std::string eol = DominantLineEnding(text);
    const std::string keyLine = key + "=" + value;
    std::string result = text;
    if (found.keyLine) {
        // Keep the key as written and the blanks after "="; only the value changes.
        const TLine& line = found.lines[*found.keyLine];
        result.replace(found.key->valueBegin, line.contentEnd - found.key->valueBegin, value);
    } else if (found.sectionLast) {
        const TLine& line = found.lines[*found.sectionLast];
        if (line.next > line.contentEnd)
            result.insert(line.next, keyLine + eol);
        else // the last line of a file without a final line ending
            result.insert(line.next, eol + keyLine);
    } else {
        if (!result.empty() && result.back() != '\n')
            result += eol;
        if (!result.empty() && !found.lines.empty()) {
            const TLine& last = found.lines.back();
            if (!Trim(std::string_view{text}.substr(last.begin, last.contentEnd - last.begin)).empty())
                result += eol; // a blank line before the new section
        }
        result += "[" + section + "]" + eol + keyLine + eol;
    }
    return result;
}

// Names and values that would change the file's structure cannot be stored
// (a line break in a value would end it early and start a new, foreign line).
bool Storable(const std::string& section, const std::string& key, const std::string& value)
{
    if (LineBreakIn(section) || LineBreakIn(key) || LineBreakIn(value))
        return false;
    if (Trim(section).empty() || Trim(key).empty() || section.find(']') != std::string::npos)
        return false;
    const auto keyStart = key.find_first_not_of(Blanks);
    return key.find('=') == std::string::npos && key[keyStart] != '[' && key[keyStart] != ';';
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done{0};
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

mode_t DefaultFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int Sync(TSyncCall sync, int fd)
{
    return sync ? sync(fd) : ::fsync(fd);
}

// The names this writer gives its temporary files: "." + the file's name + "."
// + six letters or digits.
bool IsOwnTemporaryName(std::string_view name, std::string_view fileName)
{
    constexpr std::size_t Random = 6;
    if (name.size() != fileName.size() + 2 + Random || name.front() != '.' ||
        name.substr(1, fileName.size()) != fileName || name[fileName.size() + 1] != '.')
        return false;
    for (const char c : name.substr(fileName.size() + 2))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// A write that was killed before its rename leaves its temporary file
// behind; the next write clears such files away. One still being written by
// another copy of the program is young, so only files left alone for a while
// count as left over.
void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& fileName)
{
    constexpr time_t StaleAfterSeconds = 60;
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it{folder.empty() ? std::string{"."} : folder, error}, end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsOwnTemporaryName(name, fileName))
            continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            info.st_mtime + StaleAfterSeconds < ::time(nullptr))
            ::unlink(it->path().c_str());
    }
}

// A fresh name for a temporary file beside fileName (the name mkstemp would
// give), which nothing holds right now.
std::string FreshTemporaryName(const std::string& folder, const std::string& fileName)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string name = folder + "." + fileName + ".";
    for (int i = 0; i < 6; ++i)
        name += Letters[random() % (sizeof Letters - 1)];
    return name;
}

bool FillTemporary(int fd, const std::string& bytes, const std::optional<struct stat>& old, TSyncCall sync)
{
    if (::fchmod(fd, old ? (old->st_mode & 07777) : DefaultFileMode()) != 0)
        return false;
    if (old) {
        // Only a privileged user can keep another owner; otherwise the file
        // becomes ours, as any rewrite by its owner would leave it.
        [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
    }
    return WriteAll(fd, bytes) && Sync(sync, fd) == 0;
}

enum class TTempResult { Done, Failed, NoTemporaryFile };

// The temporary file stays unnamed while it is written (O_TMPFILE), so a
// kill at any moment before the last two steps leaves nothing behind; it gets
// a name only to be renamed over the target, since linkat cannot replace a file.
// Where the file system has no unnamed files, a named one does the same job.
TTempResult WriteTemporary(const std::string& folder, const std::string& fileName, const std::string& bytes,
                           const std::optional<struct stat>& old, std::string& temp, TSyncCall sync)
{
    const std::string where = folder.empty() ? std::string{"."} : folder;
    int fd = ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        bool ok = FillTemporary(fd, bytes, old, sync);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        bool linked = false;
        for (int attempt = 0; ok && !linked && attempt < 100; ++attempt) {
            temp = FreshTemporaryName(folder, fileName);
            linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
            if (!linked && errno != EEXIST)
                break;
        }
        const int linkError = errno;
        ok = (::close(fd) == 0) && ok;
        if (ok && linked)
            return TTempResult::Done;
        if (linked)
            ::unlink(temp.c_str());
        // Without /proc the unnamed file cannot be named; try the named way.
        if (!ok || linked || linkError != ENOENT)
            return TTempResult::Failed;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        return errno == EACCES || errno == EPERM ? TTempResult::NoTemporaryFile : TTempResult::Failed;
    }
    temp = folder + "." + fileName + ".XXXXXX";
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? TTempResult::NoTemporaryFile : TTempResult::Failed;
    bool ok = FillTemporary(fd, bytes, old, sync);
    ok = (::close(fd) == 0) && ok;
    if (ok)
        return TTempResult::Done;
    ::unlink(temp.c_str());
    return TTempResult::Failed;
}

// A writable file in a folder that takes no new file (a shared setup) can
// only be written where it is. Room for the new length comes first, so a full
// disk fails before a byte of the old text is overwritten; then the text, then
// the cut to its length.
bool WriteInPlace(const std::string& fileName, const std::string& bytes, const struct stat& old, TSyncCall sync)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool ok = true;
    if (static_cast<off_t>(bytes.size()) > old.st_size) {
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        ok = error == 0;
    }
    ok = ok && WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && Sync(sync, fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

// Writes a sibling temporary file and renames it over the target, so readers
// and a crash or a full disk mid-write only ever see the old file or the new one.
bool ReplaceAtomically(const std::string& fileName, const std::string& bytes, const std::optional<struct stat>& old,
                       TSyncCall sync)
{
    std::string folder = ExtractFilePath(fileName);
    const std::string name = ExtractFileName(fileName);
    RemoveStaleTemporaryFiles(folder, name);
    std::string temp;
    switch (WriteTemporary(folder, name, bytes, old, temp, sync)) {
    case TTempResult::Done: break;
    case TTempResult::Failed: return false;
    case TTempResult::NoTemporaryFile: return old && WriteInPlace(fileName, bytes, *old, sync);
    }
    if (::rename(temp.c_str(), fileName.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; the new file is in place either way.
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    if (folder.empty())
        folder = ".";
    KMFM_GCC12_FALSE_RESTRICT_END
    if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        Sync(sync, dirFd);
        ::close(dirFd);
    }
    return true;
}

// Where a link leads, followed link by link as open() would, without
// needing the end to exist: a link to a file not made yet names the place
// the file goes. Empty for a loop or an unreadable link.
std::string LinkTarget(const std::string& link)
{
    namespace fs = std::filesystem;
    fs::path at{link};
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0)
            return errno == ENOENT ? at.string() : std::string{};
        if (!S_ISLNK(info.st_mode))
            return at.string();
        std::error_code error;
        const fs::path next = fs::read_symlink(at, error);
        if (error)
            return {};
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return {};
}

} // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    const std::string& fileName)
{
    std::string result = defaultValue;
    if (FileExists(fileName)) {
        if (const auto text = ReadWholeFile(fileName)) {
            const TLookup found = Find(*text, section, key);
            if (found.key)
                result = text->substr(found.key->valueBegin, found.key->valueEnd - found.key->valueBegin);
        }
    }
    return result;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& fileName, TSyncCall sync)
{
    if (fileName.empty() || !Storable(section, key, value))
        return false;
    // A settings file that is a link stays a link: the file it names is replaced.
    // A dangling link names the file to make.
    const std::string target = LinkTarget(fileName);
    if (target.empty())
        return false;
    std::optional<struct stat> old;
    std::string text;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        // Renaming over the file would replace even a read-only one; a file
        // its user may not write must stay as it is, as writing into it would.
        if (!S_ISREG(info.st_mode) || ::access(target.c_str(), W_OK) != 0)
            return false;
        auto bytes = ReadWholeFile(target);
        if (!bytes)
            return false;
        text = std::move(*bytes);
        old = info;
    } else if (errno != ENOENT) {
        return false;
    }
    return ReplaceAtomically(target, WithValue(text, section, key, value), old, sync);
}

bool ReplaceFileAtomically(const std::string& fileName, const std::string& bytes, TSyncCall sync)
{
    std::optional<struct stat> old;
    if (struct stat info{}; ::stat(fileName.c_str(), &info) == 0)
        old = info;
    // Never the in-place fallback: a reader must see one whole file or the other.
    const std::string folder = ExtractFilePath(fileName);
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
        return false;
    return ReplaceAtomically(fileName, bytes, old, sync);
}

bool LineBreakIn(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

bool FileExists(const std::string& fileName)
{
    struct stat info {};
    return !fileName.empty() && ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace kmfm::platform
