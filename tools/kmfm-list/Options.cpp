// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tools/kmfm-list/Options.h"

#include "catalogue/FilterCaptions.h"
#include "catalogue/SortOrder.h"

#include <algorithm>
#include <array>

namespace kmfm::tools {

namespace {

constexpr std::string_view OnlyOneDir = "only one DIR may be given";

constexpr std::array<TModeSpec, 8> ModeTable{{
    {TMode::Listing, "", "", false, "[DIR]", 1, true},
    {TMode::Info, "info", "", false, "FILE...", 0, true},
    {TMode::Route, "route", "", false, "FILE...", 0, true},
    {TMode::Simulators, "simulators", "", false, "[DIR]", 1, false},
    {TMode::Help, "help", "h", false, "", 0, false},
    {TMode::Version, "version", "", false, "", 0, false},
    {TMode::Captions, "list-captions", "", true, "", 0, false},
    {TMode::Options, "list-options", "", true, "", 0, false},
}};

// When several modes are asked for, the first of these wins.
constexpr std::array<TMode, 7> Precedence{TMode::Help, TMode::Version, TMode::Captions,  TMode::Options,
                                          TMode::Info, TMode::Route,   TMode::Simulators};

constexpr std::array<TOptionSpec, 1> JsonOnly{{{"json"}}};
constexpr std::array<TOptionSpec, 2> RouteOptions{{{"json"}, {"svg", "", nullptr, true}}};

std::string SortWords()
{
    std::string words;
    for (const TSortOrder& order : SortOrders)
        words += (words.empty() ? "" : ", ") + std::string{order.Name};
    return words + ", last-started, favourites-first";
}

std::vector<TOptionSpec> MakeListingOptions()
{
    std::vector<TOptionSpec> options{{"video"},
                                     {"recursive"},
                                     {"json"},
                                     {"sort", "ORDER", [] { return "an order (" + SortWords() + ")"; }},
                                     {"reverse"}};
    for (const TFilterCategory& c : FilterCategories)
        options.push_back({c.Option, "LIST", [] { return std::string{"a list of captions"}; }});
    return options;
}

std::string Dashed(std::string_view name)
{
    return "--" + std::string{name};
}

// A synopsis line wrapped at 80 columns; options stay whole: "[--wing LIST]"
// is one piece.
std::string Wrapped(std::string_view start, const std::string& words)
{
    std::string out;
    std::string line{start};
    std::size_t at = 0;
    while (at < words.size()) {
        std::size_t end = words.find(']', at);
        end = end == std::string::npos ? words.size() : end + 1;
        const std::string piece = words.substr(at, end - at);
        if (line.size() + 1 + piece.size() > 79) {
            out += line + '\n';
            line.assign(start.size(), ' ');
        }
        line += ' ' + piece;
        at = end + 1;
    }
    return out + line + '\n';
}

std::string SynopsisWords(const TModeSpec& mode)
{
    std::string words = mode.Option.empty() ? std::string{} : Dashed(mode.Option);
    const auto add = [&words](const std::string& piece) { words += (words.empty() ? "" : " ") + piece; };
    const std::span<const TOptionSpec> options = OptionsOf(mode.Mode);
    for (std::size_t i = 0; i < options.size(); ++i) {
        std::string piece = Dashed(options[i].Name);
        if (!options[i].Argument.empty())
            piece.append(" ").append(options[i].Argument);
        if (options[i].OrPrevious && i > 0 && words.ends_with(']')) {
            words.pop_back();
            words += " | " + piece + "]";
        } else {
            add("[" + piece + "]");
        }
    }
    if (!mode.Operands.empty())
        add(std::string{mode.Operands});
    return words;
}

} // namespace

std::span<const TModeSpec> Modes()
{
    return ModeTable;
}

const TModeSpec& ModeSpec(TMode mode)
{
    return *std::find_if(ModeTable.begin(), ModeTable.end(), [mode](const TModeSpec& m) { return m.Mode == mode; });
}

std::span<const TOptionSpec> OptionsOf(TMode mode)
{
    static const std::vector<TOptionSpec> listing = MakeListingOptions();
    switch (mode) {
    case TMode::Listing: return listing;
    case TMode::Info:
    case TMode::Simulators: return JsonOnly;
    case TMode::Route: return RouteOptions;
    default: return {};
    }
}

TMode ChooseMode(const std::vector<std::string>& args)
{
    // Options stop at "--"; a file named "--info" after it is a file.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    const auto asked = [&](const TModeSpec& m) {
        if (m.Alone)
            return args.size() == 1 && args[0] == Dashed(m.Option);
        return std::any_of(args.begin(), optionsEnd, [&m](const std::string& a) {
            return a == Dashed(m.Option) || (!m.Short.empty() && a.size() == m.Short.size() + 1 && a.front() == '-' &&
                                             std::string_view{a}.substr(1) == m.Short);
        });
    };
    for (const TMode mode : Precedence)
        if (asked(ModeSpec(mode)))
            return mode;
    return TMode::Listing;
}

std::vector<std::string> ReadArguments(TMode mode, const std::vector<std::string>& args,
                                       const std::function<void(const TOptionSpec&, std::string_view)>& onOption)
{
    const TModeSpec& spec = ModeSpec(mode);
    const std::span<const TOptionSpec> options = OptionsOf(mode);
    const std::string own = spec.Option.empty() ? std::string{} : Dashed(spec.Option);
    bool ownSeen = own.empty();
    bool optionsEnded = false;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() <= 1 || a[0] != '-') {
            if (spec.MaxOperands != 0 && operands.size() == spec.MaxOperands)
                throw TUsageError{std::string{OnlyOneDir}};
            operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (!ownSeen && a == own) {
            ownSeen = true;
            continue;
        }
        const TOptionSpec* found = nullptr;
        std::string_view value;
        bool hasValue = false;
        for (const TOptionSpec& o : options) {
            const std::string name = Dashed(o.Name);
            if (a == name) {
                found = &o;
            } else if (!o.Argument.empty() && a.starts_with(name + "=")) {
                found = &o;
                value = std::string_view{a}.substr(name.size() + 1);
                hasValue = true;
            }
            if (found != nullptr)
                break;
        }
        if (found == nullptr)
            throw TUsageError{(own.empty() ? "unknown option " : "unknown option for " + own + ": ") + a};
        if (!found->Argument.empty() && !hasValue) {
            if (i + 1 >= args.size()) {
                throw TUsageError{Dashed(found->Name) + " needs " + found->MissingArgument()};
            }
            value = args[++i];
        }
        onOption(*found, value);
    }
    return operands;
}

std::string SynopsisText(bool shortUsage)
{
    std::string out;
    for (const TModeSpec& mode : ModeTable) {
        if (shortUsage && !mode.InShortUsage)
            continue;
        out += Wrapped(out.empty() ? "usage: kmfm-list" : "       kmfm-list", SynopsisWords(mode));
    }
    return out;
}

std::string OptionList()
{
    std::string out;
    for (const TModeSpec& mode : ModeTable)
        if (!mode.Option.empty())
            out += "mode\t" + std::string{mode.Option} + '\n';
    for (const TModeSpec& mode : ModeTable) {
        const std::string modeName = mode.Option.empty() ? "-" : std::string{mode.Option};
        for (const TOptionSpec& o : OptionsOf(mode.Mode))
            out += "option\t" + modeName + '\t' + std::string{o.Name} + '\t' +
                   (o.Argument.empty() ? "-" : std::string{o.Argument}) + '\n';
    }
    return out;
}

} // namespace kmfm::tools
