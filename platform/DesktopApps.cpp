// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/DesktopApps.h"

#include "platform/AsciiCase.h"
#include "platform/DataDirs.h"
#include "platform/ProgramPath.h"

#include <algorithm>
#include <cstdlib>
#include <fnmatch.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kmfm::platform {

namespace {

// This program's own entry: it lists mission files but cannot fly them.
constexpr std::string_view OwnEntryId = "org.example.kmfm.desktop";
constexpr std::string_view OwnProgram = "kmfm";
constexpr std::string_view OctetStream = "application/octet-stream";

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        const std::string_view part = Trim(text.substr(0, at));
        if (!part.empty())
            parts.emplace_back(part);
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string{value} : std::string{};
}

// An XDG base folder: the variable when it is an absolute path, else the default.
std::string BaseFolder(const char* variable, const std::string& fallback)
{
    const std::string value = Env(variable);
    return ExcludeTrailingPathDelimiter(!value.empty() && value.front() == PathDelim ? value : fallback);
}

// An XDG folder list: its absolute entries, else the default list.
std::vector<std::string> BaseFolders(const char* variable, std::string_view fallback)
{
    std::vector<std::string> folders;
    for (const std::string& folder : Split(Env(variable), ':'))
        if (folder.front() == PathDelim)
            folders.push_back(ExcludeTrailingPathDelimiter(folder));
    if (folders.empty())
        folders = Split(fallback, ':');
    return folders;
}

// $XDG_DATA_HOME first, then $XDG_DATA_DIRS in order.
std::vector<std::string> DataFolders()
{
    std::vector<std::string> folders{BaseFolder("XDG_DATA_HOME", HomeDir() + "/.local/share")};
    for (std::string& folder : BaseFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        folders.push_back(std::move(folder));
    return folders;
}

std::vector<std::string> ConfigFolders()
{
    std::vector<std::string> folders{ConfigHome()};
    for (std::string& folder : BaseFolders("XDG_CONFIG_DIRS", "/etc/xdg"))
        folders.push_back(std::move(folder));
    return folders;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in{path, std::ios::binary};
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The groups of a key file, each as its keys in file order (the first of
// duplicate keys wins).
using TGroup = std::vector<std::pair<std::string, std::string>>;
std::vector<std::pair<std::string, TGroup>> KeyFile(const std::string& path)
{
    std::vector<std::pair<std::string, TGroup>> groups;
    for (const std::string& raw : Lines(path)) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            groups.emplace_back(std::string{line.substr(1, line.size() - 2)}, TGroup{});
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || groups.empty())
            continue;
        groups.back().second.emplace_back(std::string{Trim(line.substr(0, equals))},
                                          std::string{Trim(line.substr(equals + 1))});
    }
    return groups;
}

const std::string* Value(const TGroup& group, std::string_view key)
{
    for (const auto& [k, v] : group)
        if (k == key)
            return &v;
    return nullptr;
}

// The escapes of a string value: \s \n \t \r \\.
std::string Unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += value[i];
        }
    }
    return out;
}

bool IsExecutable(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool OnPath(const std::string& program)
{
    if (program.find(PathDelim) != std::string::npos)
        return IsExecutable(program);
    for (const std::string& folder : Split(Env("PATH"), ':'))
        if (IsExecutable(folder + PathDelim + program))
            return true;
    return false;
}

// One word of an Exec line, in the pieces its quoting made: a field code in
// a quoted piece lands inside a string that the program may hand to a shell
// ("sh -c \"rec %f\""), so its value is shell-quoted there.
struct TExecPiece {
    std::string Text;
    bool Quoted{};
};
using TExecWord = std::vector<TExecPiece>;

std::string Joined(const TExecWord& word)
{
    std::string text;
    for (const TExecPiece& piece : word)
        text += piece.Text;
    return text;
}

// The Exec line split into words, quotes removed; nullopt for an unclosed quote.
std::optional<std::vector<TExecWord>> ExecPieces(std::string_view exec)
{
    std::vector<TExecWord> words;
    TExecWord word;
    bool inWord = false;
    const auto add = [&word](char c, bool quoted) {
        if (word.empty() || word.back().Quoted != quoted)
            word.push_back({{}, quoted});
        word.back().Text += c;
    };
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else if (c == '"') {
            inWord = true;
            bool closed = false;
            for (++i; i < exec.size(); ++i) {
                if (exec[i] == '"') {
                    closed = true;
                    break;
                }
                if (exec[i] == '\\' && i + 1 < exec.size() &&
                    std::string_view{"\"`$\\"}.find(exec[i + 1]) != std::string_view::npos)
                    ++i;
                add(exec[i], true);
            }
            if (!closed)
                return std::nullopt;
        } else {
            inWord = true;
            add(c, false);
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::optional<std::vector<std::string>> ExecWords(std::string_view exec)
{
    const auto pieces = ExecPieces(exec);
    if (!pieces)
        return std::nullopt;
    std::vector<std::string> words;
    for (const TExecWord& word : *pieces)
        words.push_back(Joined(word));
    return words;
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind(PathDelim);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Contains(const std::vector<std::string>& list, std::string_view item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool IsWebBrowser(const TDesktopApp& app)
{
    return Contains(app.Categories, "WebBrowser") || Contains(app.MimeTypes, "x-scheme-handler/http") ||
           Contains(app.MimeTypes, "x-scheme-handler/https");
}

bool IsOwnEntry(const TDesktopApp& app)
{
    if (app.Id == OwnEntryId)
        return true;
    const auto words = ExecWords(app.Exec);
    return words && !words->empty() && BaseName(words->front()) == OwnProgram;
}

// The entry of a desktop file ID, from the first applications folder that
// has it; a "-" in the ID may stand for a sub-folder ("kde-foo.desktop" is
// kde/foo.desktop).
std::optional<TDesktopApp> FindEntry(const std::string& id)
{
    for (const std::string& folder : DataFolders()) {
        const std::string applications = folder + "/applications/";
        std::string relative = id;
        while (true) {
            struct stat info {};
            const std::string path = applications + relative;
            if (::stat(path.c_str(), &info) == 0)
                return ReadDesktopEntry(path, id); // the first one found hides the rest, valid or not
            const std::size_t dash = relative.find('-');
            if (dash == std::string::npos)
                break;
            relative[dash] = PathDelim;
        }
    }
    return std::nullopt;
}

std::optional<TDesktopApp> Usable(const std::string& id)
{
    auto app = FindEntry(id);
    if (!app || IsWebBrowser(*app) || IsOwnEntry(*app))
        return std::nullopt;
    return app;
}

// The desktops of the session, lower case, for "<desktop>-mimeapps.list".
std::vector<std::string> CurrentDesktops()
{
    std::vector<std::string> desktops;
    for (const std::string& name : Split(Env("XDG_CURRENT_DESKTOP"), ':'))
        desktops.push_back(AsciiLower(name));
    return desktops;
}

// The mimeapps.list files in their order of precedence.
std::vector<std::string> MimeAppsLists()
{
    std::vector<std::string> folders = ConfigFolders();
    for (const std::string& folder : DataFolders())
        folders.push_back(folder + "/applications");
    const std::vector<std::string> desktops = CurrentDesktops();
    std::vector<std::string> lists;
    for (const std::string& folder : folders) {
        for (const std::string& desktop : desktops)
            lists.push_back(folder + "/" + desktop + "-mimeapps.list");
        lists.push_back(folder + "/mimeapps.list");
    }
    return lists;
}

struct TGlob {
    int Weight{};
    std::string Type;
    std::string Pattern;
    bool CaseSensitive{};
};

} // namespace

std::string MimeTypeOfName(const std::string& fileName)
{
    const std::string name = BaseName(fileName);
    const std::string lowered = AsciiLower(name);
    std::vector<TGlob> globs;
    // A folder's __NOGLOBS__ drops the globs that folders of lower precedence
    // give its type.
    std::vector<std::string> noGlobs;
    for (const std::string& folder : DataFolders()) {
        std::vector<TGlob> here;
        std::vector<std::string> clearedHere;
        for (const std::string& line : Lines(folder + "/mime/globs2")) {
            if (line.empty() || line.front() == '#')
                continue;
            const std::vector<std::string> fields = [&line] {
                std::vector<std::string> out;
                std::size_t from = 0;
                for (int n = 0; n < 3; ++n) {
                    const std::size_t colon = line.find(':', from);
                    out.push_back(line.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
                    if (colon == std::string::npos)
                        return out;
                    from = colon + 1;
                }
                out.push_back(line.substr(from));
                return out;
            }();
            if (fields.size() < 3)
                continue;
            if (fields[2] == "__NOGLOBS__") {
                clearedHere.push_back(fields[1]);
                continue;
            }
            if (Contains(noGlobs, fields[1]))
                continue;
            TGlob glob{std::atoi(fields[0].c_str()), fields[1], fields[2], false};
            if (fields.size() > 3)
                glob.CaseSensitive = Contains(Split(fields[3], ','), "cs");
            here.push_back(std::move(glob));
        }
        globs.insert(globs.end(), here.begin(), here.end());
        noGlobs.insert(noGlobs.end(), clearedHere.begin(), clearedHere.end());
    }
    const TGlob* best = nullptr;
    for (const TGlob& glob : globs) {
        const bool match = glob.CaseSensitive ? ::fnmatch(glob.Pattern.c_str(), name.c_str(), 0) == 0
                                              : ::fnmatch(AsciiLower(glob.Pattern).c_str(), lowered.c_str(), 0) == 0;
        if (!match)
            continue;
        if (!best || glob.Weight > best->Weight ||
            (glob.Weight == best->Weight && glob.Pattern.size() > best->Pattern.size()))
            best = &glob;
    }
    return best ? best->Type : std::string{};
}

std::optional<TDesktopApp> ReadDesktopEntry(const std::string& path, const std::string& id)
{
    for (const auto& [name, group] : KeyFile(path)) {
        if (name != "Desktop Entry")
            continue;
        const std::string* type = Value(group, "Type");
        const std::string* exec = Value(group, "Exec");
        const std::string* hidden = Value(group, "Hidden");
        const std::string* tryExec = Value(group, "TryExec");
        if (!type || *type != "Application" || !exec || Trim(*exec).empty() || (hidden && *hidden == "true"))
            return std::nullopt;
        if (tryExec && !OnPath(Unescaped(*tryExec)))
            return std::nullopt;
        TDesktopApp app;
        app.Id = id;
        app.Path = path;
        app.Exec = Unescaped(*exec);
        if (const std::string* v = Value(group, "Name"))
            app.Name = Unescaped(*v);
        if (const std::string* v = Value(group, "Icon"))
            app.Icon = Unescaped(*v);
        if (const std::string* v = Value(group, "Categories"))
            app.Categories = Split(*v, ';');
        if (const std::string* v = Value(group, "MimeType"))
            app.MimeTypes = Split(*v, ';');
        return app;
    }
    return std::nullopt;
}

namespace {

// The program for exactly mimeType, without its parent types.
std::optional<TDesktopApp> DefaultApplicationForType(const std::string& mimeType)
{
    const std::vector<std::string> lists = MimeAppsLists();
    std::vector<std::string> added;
    std::vector<std::string> removed;
    for (const std::string& list : lists) {
        for (const auto& [group, keys] : KeyFile(list)) {
            const std::string* ids = Value(keys, mimeType);
            if (!ids)
                continue;
            if (group == "Default Applications") {
                for (const std::string& id : Split(*ids, ';'))
                    if (!Contains(removed, id))
                        if (auto app = Usable(id))
                            return app;
            } else if (group == "Added Associations") {
                for (const std::string& id : Split(*ids, ';'))
                    if (!Contains(removed, id))
                        added.push_back(id);
            } else if (group == "Removed Associations") {
                for (std::string& id : Split(*ids, ';'))
                    removed.push_back(std::move(id));
            }
        }
    }
    for (const std::string& id : added)
        if (auto app = Usable(id))
            return app;
    for (const std::string& folder : DataFolders()) {
        for (const auto& [group, keys] : KeyFile(folder + "/applications/mimeinfo.cache")) {
            if (group != "MIME Cache")
                continue;
            if (const std::string* ids = Value(keys, mimeType))
                for (const std::string& id : Split(*ids, ';'))
                    if (!Contains(removed, id))
                        if (auto app = Usable(id))
                            return app;
        }
    }
    return std::nullopt;
}

// The parent types the shared MIME database gives mimeType ("subclasses").
std::vector<std::string> ParentTypes(const std::string& mimeType)
{
    std::vector<std::string> parents;
    for (const std::string& folder : DataFolders())
        for (const std::string& line : Lines(folder + "/mime/subclasses")) {
            const std::size_t blank = line.find(' ');
            if (blank != std::string::npos && line.compare(0, blank, mimeType) == 0 && blank == mimeType.size() &&
                !Contains(parents, line.substr(blank + 1)))
                parents.push_back(line.substr(blank + 1));
        }
    return parents;
}

} // namespace

std::optional<TDesktopApp> DefaultApplicationFor(const std::string& mimeType)
{
    // Without a program for the type itself, its parent types are asked in
    // turn, nearest first; application/octet-stream, every type's last
    // parent, never.
    std::vector<std::string> types{mimeType};
    for (std::size_t i = 0; i < types.size() && i < 16; ++i) {
        if (types[i].empty() || types[i] == OctetStream)
            continue;
        if (auto app = DefaultApplicationForType(types[i]))
            return app;
        for (std::string& parent : ParentTypes(types[i]))
            if (!Contains(types, parent))
                types.push_back(std::move(parent));
    }
    return std::nullopt;
}

std::string FileUrlOf(const std::string& absolutePath)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : absolutePath) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            std::string_view{"-._~/"}.find(c) != std::string_view::npos) {
            url += c;
        } else {
            url += '%';
            url += Hex[u >> 4];
            url += Hex[u & 15];
        }
    }
    return url;
}

std::string ShellQuoted(const std::string& word)
{
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                                "_@%+=:,./-") == std::string::npos)
        return word;
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::vector<std::string> ExecArguments(const TDesktopApp& app, const std::string& file)
{
    const auto words = ExecPieces(app.Exec);
    if (!words || words->empty())
        return {};
    std::vector<std::string> args;
    bool fileGiven = false;
    for (const TExecWord& word : *words) {
        if (word.size() == 1 && !word.front().Quoted && word.front().Text == "%i") {
            if (!app.Icon.empty()) {
                args.emplace_back("--icon");
                args.push_back(app.Icon);
            }
            continue;
        }
        std::string out;
        bool dropped = false;
        for (const TExecPiece& piece : word) {
            const auto value = [&piece](const std::string& v) { return piece.Quoted ? ShellQuoted(v) : v; };
            const std::string& text = piece.Text;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] != '%' || i + 1 == text.size()) {
                    out += text[i];
                    continue;
                }
                switch (text[++i]) {
                case 'f':
                case 'F':
                    out += value(file);
                    fileGiven = true;
                    break;
                case 'u':
                case 'U':
                    out += value(FileUrlOf(file));
                    fileGiven = true;
                    break;
                case 'c': out += value(app.Name); break;
                case 'k': out += value(app.Path); break;
                case '%': out += '%'; break;
                default: dropped = true; break; // deprecated or unknown: removed
                }
            }
        }
        if (!out.empty() || !dropped)
            args.push_back(std::move(out));
    }
    if (args.empty())
        return {};
    if (!fileGiven)
        args.push_back(file);
    return args;
}

namespace {

bool IsWineName(const std::string& program)
{
    return program == "wine" || program == "wine64" || program == "wine-stable" || program == "wine-development";
}

// The words of an Exec that runs Wine, and the index of Wine's word.
std::optional<std::pair<std::vector<std::string>, std::size_t>> WineWords(const TDesktopApp& app)
{
    auto words = ExecWords(app.Exec);
    if (!words)
        return std::nullopt;
    std::size_t i = 0;
    if (i < words->size() && BaseName((*words)[i]) == "env") {
        for (++i; i < words->size() && (*words)[i].find('=') != std::string::npos; ++i) {
        }
    }
    if (i >= words->size() || !IsWineName(BaseName((*words)[i])))
        return std::nullopt;
    return std::pair{std::move(*words), i};
}

} // namespace

bool RunsWine(const TDesktopApp& app)
{
    return WineWords(app).has_value();
}

std::optional<std::string> EntryWineProgram(const TDesktopApp& app)
{
    const auto found = WineWords(app);
    if (!found)
        return std::nullopt;
    const auto& [words, at] = *found;
    for (std::size_t i = 1; i < at; ++i)
        if (words[i].rfind("PATH=", 0) == 0)
            return std::nullopt;
    return words[at];
}

std::optional<std::string> EntryWinePrefix(const TDesktopApp& app)
{
    const auto words = ExecWords(app.Exec);
    if (!words || words->empty() || BaseName(words->front()) != "env")
        return std::nullopt;
    constexpr std::string_view Variable = "WINEPREFIX=";
    for (std::size_t i = 1; i < words->size() && (*words)[i].find('=') != std::string::npos; ++i)
        if ((*words)[i].rfind(Variable, 0) == 0)
            return (*words)[i].substr(Variable.size());
    return std::nullopt;
}

std::optional<TDesktopApp> DesktopEntryById(const std::string& id)
{
    return FindEntry(id);
}

bool CannotRunMissions(const TDesktopApp& app)
{
    return IsWebBrowser(app) || IsOwnEntry(app) || Contains(app.MimeTypes, OctetStream);
}

bool InSandbox()
{
    struct stat info {};
    return !Env("FLATPAK_ID").empty() || !Env("SNAP").empty() || ::stat("/.flatpak-info", &info) == 0;
}

bool FullDesktopEnvironment()
{
    // The same signs xdg-open reads to pick a desktop's own opener; a session
    // that shows itself only on the session bus or in X properties is taken
    // for a generic one, where the entry is run directly: the same program.
    const std::string current = Env("XDG_CURRENT_DESKTOP");
    static constexpr std::string_view Known[] = {"Cinnamon", "X-Cinnamon", "ENLIGHTENMENT", "KDE",  "DEEPIN", "Deepin",
                                                 "deepin",   "LXDE",       "LXQt",          "MATE", "XFCE"};
    if (current.rfind("GNOME", 0) == 0 || std::find(std::begin(Known), std::end(Known), current) != std::end(Known))
        return true;
    if (current == "X-Generic")
        return false;
    if (!Env("KDE_FULL_SESSION").empty() || !Env("GNOME_DESKTOP_SESSION_ID").empty() ||
        !Env("MATE_DESKTOP_SESSION_ID").empty() || !Env("LXQT_SESSION_CONFIG").empty())
        return true;
    static constexpr std::string_view Sessions[] = {"gnome", "LXDE",  "Lubuntu",     "MATE",
                                                    "xfce",  "xfce4", "Xfce Session"};
    const std::string session = Env("DESKTOP_SESSION");
    return std::find(std::begin(Sessions), std::end(Sessions), session) != std::end(Sessions);
}

} // namespace kmfm::platform
