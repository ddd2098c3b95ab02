// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tools/kmfm-list/Captions.h"

#include "catalogue/FilterCaptions.h"

namespace kmfm::tools {

namespace {

constexpr std::size_t Width = 79;
constexpr std::size_t OptionColumn = 19;

// Words after a first line's start, wrapped under the given column.
void AppendWrapped(std::string& out, std::string line, std::string_view text, std::size_t indent)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        const bool fresh = line.size() <= indent;
        if (!fresh && line.size() + 1 + word.size() > Width) {
            out += line + '\n';
            line.assign(indent, ' ');
        } else if (!fresh) {
            line += ' ';
        }
        line += word;
        start = end + 1;
    }
    out += line + '\n';
}

} // namespace

std::string FilterSynopsis()
{
    std::string out;
    for (const TFilterCategory& c : FilterCategories) {
        if (!out.empty())
            out += ' ';
        out += "[--" + std::string{c.Option} + " LIST]";
    }
    return out;
}

std::string FilterOptionsHelp()
{
    std::string out;
    for (const TFilterCategory& c : FilterCategories) {
        std::string first = "  --" + std::string{c.Option} + " LIST";
        first.resize(OptionColumn, ' ');
        std::string text = "keep only these " + std::string{c.Values} + ":";
        for (std::size_t i = 0; i < c.Flags.size(); ++i) {
            text += ' ';
            text += c.Flags[i].Caption;
            if (i + 1 < c.Flags.size())
                text += ',';
        }
        AppendWrapped(out, first, text, OptionColumn);
    }
    return out;
}

std::string CaptionList()
{
    std::string out;
    for (const TFilterCategory& c : FilterCategories) {
        out += std::string{c.Option} + '\t' + std::string{c.Values};
        for (const TFilterFlag& f : c.Flags)
            out += '\t' + std::string{f.Caption};
        out += '\n';
    }
    return out;
}

} // namespace kmfm::tools
