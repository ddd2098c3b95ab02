#include "platform/Profile.h"

#include "platform/CompilerWarnings.h"
#include "platform/ProgramPath.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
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

// Writes a sibling temporary file and renames it over the target, so readers
// and a crash or a full disk mid-write only ever see the old file or the new one.
bool ReplaceAtomically(const std::string& fileName, const std::string& bytes, const std::optional<struct stat>& old)
{
    std::string folder = ExtractFilePath(fileName);
    std::string temp = folder + "." + ExtractFileName(fileName) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, old ? (old->st_mode & 07777) : DefaultFileMode()) == 0;
    if (ok && old) {
        // Only a privileged user can keep another owner; otherwise the file
        // becomes ours, as any rewrite by its owner would leave it.
        [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
    }
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), fileName.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; the new file is in place either way.
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    if (folder.empty())
        folder = ".";
    KMFM_GCC12_FALSE_RESTRICT_END
    if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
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
                               const std::string& fileName)
{
    if (fileName.empty() || !Storable(section, key, value))
        return false;
    // A settings file that is a link stays a link: the file it names is replaced.
    std::string target = fileName;
    std::error_code error;
    if (std::filesystem::is_symlink(fileName, error)) {
        const auto resolved = std::filesystem::weakly_canonical(fileName, error);
        if (error)
            return false;
        target = resolved.string();
    }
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
    return ReplaceAtomically(target, WithValue(text, section, key, value), old);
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
