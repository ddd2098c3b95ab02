// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/WineCommand.h"

#include "platform/AsciiCase.h"

namespace kmfm::platform {

std::string WineCommandProgram(const std::string& command)
{
    std::size_t from = command.find_first_not_of(' ');
    if (from == std::string::npos)
        return {};
    if (command[from] == '"') {
        const std::size_t close = command.find('"', from + 1);
        return command.substr(from + 1, close == std::string::npos ? std::string::npos : close - from - 1);
    }
    const std::string lowered = AsciiLower(command);
    for (std::size_t at = lowered.find(".exe", from); at != std::string::npos; at = lowered.find(".exe", at + 1))
        if (at + 4 == command.size() || command[at + 4] == ' ')
            return command.substr(from, at + 4 - from);
    const std::size_t blank = command.find(' ', from);
    return command.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
}

std::vector<std::string> WineCommandArguments(const std::string& command, const std::string& windowsFile)
{
    std::size_t pos = command.find_first_not_of(' ');
    if (pos != std::string::npos && command[pos] == '"') {
        const std::size_t close = command.find('"', pos + 1);
        pos = close == std::string::npos ? command.size() : close + 1;
    } else {
        pos = pos == std::string::npos ? command.size() : pos + WineCommandProgram(command).size();
    }
    std::vector<std::string> args;
    bool fileGiven = false;
    while (pos < command.size()) {
        while (pos < command.size() && command[pos] == ' ')
            ++pos;
        if (pos >= command.size())
            break;
        std::string arg;
        bool quoted = false;
        while (pos < command.size() && (quoted || command[pos] != ' ')) {
            if (command[pos] == '"')
                quoted = !quoted;
            else
                arg += command[pos];
            ++pos;
        }
        if (arg == "%*")
            continue;
        std::string out;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] == '%' && i + 1 < arg.size() && (arg[i + 1] == '1' || arg[i + 1] == 'L' || arg[i + 1] == 'l')) {
                out += windowsFile;
                fileGiven = true;
                ++i;
            } else {
                out += arg[i];
            }
        }
        args.push_back(out);
    }
    if (!fileGiven)
        args.push_back(windowsFile);
    return args;
}

std::string WindowsCommandLine(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

} // namespace kmfm::platform
