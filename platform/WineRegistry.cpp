// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/WineRegistry.h"

#include "platform/AsciiCase.h"

#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace kmfm::platform {

namespace {

// A quoted registry string at text (just after its opening quote), with the
// file's escapes undone; nullopt when it does not end on this line.
std::optional<std::string> QuotedValue(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            return out;
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n'   ? '\n'
                   : text[i] == 't' ? '\t'
                   : text[i] == 'r' ? '\r'
                   : text[i] == '0' ? '\0'
                                    : text[i];
        } else {
            out += text[i];
        }
    }
    return std::nullopt;
}

// The default values ("@") of the keys under Software\Classes whose name
// starts with one of the wanted lower-case prefixes, by lower-case key name
// relative to Software\Classes (backslashes single). Sub-keys are noted with
// an empty value so that a verb without a default value still counts.
std::map<std::string, std::string> ClassDefaults(const std::string& systemReg, const std::vector<std::string>& wanted)
{
    constexpr std::string_view Classes = "[software\\\\classes\\\\";
    std::map<std::string, std::string> values;
    std::ifstream in{systemReg, std::ios::binary};
    std::string current;
    bool inWanted = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inWanted = false;
            const std::string lowered = AsciiLower(line);
            if (lowered.rfind(Classes, 0) != 0)
                continue;
            const std::size_t close = lowered.find(']');
            if (close == std::string::npos)
                continue;
            std::string name;
            const std::string_view escaped = std::string_view{lowered}.substr(Classes.size(), close - Classes.size());
            for (std::size_t i = 0; i < escaped.size(); ++i) {
                if (escaped[i] == '\\' && i + 1 < escaped.size() && escaped[i + 1] == '\\')
                    ++i;
                name += escaped[i];
            }
            for (const std::string& prefix : wanted)
                if (name.rfind(prefix, 0) == 0)
                    inWanted = true;
            if (inWanted) {
                current = name;
                values.emplace(current, std::string{});
            }
            continue;
        }
        if (!inWanted || line.rfind("@=", 0) != 0)
            continue;
        std::string_view value = std::string_view{line}.substr(2);
        if (value.rfind("str(2):", 0) == 0)
            value.remove_prefix(7);
        if (value.empty() || value.front() != '"')
            continue;
        if (const auto text = QuotedValue(value.substr(1)))
            values[current] = *text;
    }
    return values;
}

std::string CommandOf(const std::map<std::string, std::string>& values, const std::string& key)
{
    const std::string shell = key + "\\shell";
    std::vector<std::string> verbs;
    if (const auto it = values.find(shell); it != values.end() && !it->second.empty())
        verbs.push_back(AsciiLower(it->second));
    verbs.push_back("open");
    for (const std::string& verb : verbs)
        if (const auto it = values.find(shell + "\\" + verb + "\\command"); it != values.end() && !it->second.empty())
            return it->second;
    for (const auto& [name, value] : values)
        if (name.rfind(shell + "\\", 0) == 0 && name.size() > 8 && name.compare(name.size() - 8, 8, "\\command") == 0 &&
            !value.empty())
            return value;
    return {};
}

} // namespace

std::string WineOpenCommand(const std::string& prefix, const std::string& extension)
{
    if (extension.size() < 2 || extension.front() != '.')
        return {};
    const std::string ext = AsciiLower(extension);
    const std::string systemReg = prefix + "/system.reg";
    const auto first = ClassDefaults(systemReg, {ext});
    // The extension may hold its own command; usually it names a ProgID.
    if (std::string direct = CommandOf(first, ext); !direct.empty())
        return direct;
    const auto it = first.find(ext);
    if (it == first.end() || it->second.empty())
        return {};
    const std::string progId = AsciiLower(it->second);
    return CommandOf(ClassDefaults(systemReg, {progId + "\\"}), progId);
}

bool WineCanName(const std::string& windowsPart)
{
    std::size_t from = 0;
    while (from <= windowsPart.size()) {
        std::size_t end = windowsPart.find('/', from);
        if (end == std::string::npos)
            end = windowsPart.size();
        const std::string_view part = std::string_view{windowsPart}.substr(from, end - from);
        if (!part.empty()) {
            if (part.back() == '.' || part.back() == ' ')
                return part == "." || part == "..";
            for (const char c : part) {
                const auto u = static_cast<unsigned char>(c);
                if ((u >= 0x01 && u < 0x20) || std::string_view{"\"*<>?\\|"}.find(c) != std::string_view::npos)
                    return false;
            }
        }
        from = end + 1;
    }
    return true;
}

} // namespace kmfm::platform
