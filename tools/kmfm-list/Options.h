// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// kmfm-list's one table of modes and options. The mode is chosen from it, each
// mode's arguments are read through it, and the usage text's synopsis and
// --list-options (from which the build writes the completions) are made from
// it, so an option added here is known everywhere.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kmfm::tools {

enum class TMode { Listing, Info, Route, Simulators, Help, Version, Captions, Options };

struct TOptionSpec {
    std::string_view Name;              // without the dashes
    std::string_view Argument{};        // what the value is called ("ORDER"); empty for a switch
    std::string (*MissingArgument)(){}; // what "--name needs ..." says when no value follows
    bool OrPrevious{};                  // one or the other with the option before it
};

struct TModeSpec {
    TMode Mode;
    std::string_view Option;     // what selects it; empty for the listing
    std::string_view Short{};    // a one-letter spelling of Option
    bool Alone{};                // selects only when it is the only argument
    std::string_view Operands{}; // "[DIR]", "FILE..."
    std::size_t MaxOperands{};   // 0: any number
    bool InShortUsage{};
};

// In the usage text's order.
std::span<const TModeSpec> Modes();
const TModeSpec& ModeSpec(TMode mode);
// The options a mode takes, in the synopsis's order.
std::span<const TOptionSpec> OptionsOf(TMode mode);

// The mode the arguments ask for, from the options before "--".
TMode ChooseMode(const std::vector<std::string>& args);

struct TUsageError {
    std::string Message;
};

// Reads a mode's arguments in order: "--" ends the options, "--name value" and
// "--name=value" give an option its value, the mode's own option is passed
// over once. Each option goes to onOption as it comes, so the first mistake is
// the one reported. Returns the operands. Throws TUsageError.
std::vector<std::string> ReadArguments(TMode mode, const std::vector<std::string>& args,
                                       const std::function<void(const TOptionSpec&, std::string_view)>& onOption);

// "usage: kmfm-list ..." with one line per mode; short: only the modes a
// usage error points at.
std::string SynopsisText(bool shortUsage);

// Tab-separated lines: "mode", the option that selects it, for each mode;
// then "option", its mode's option ("-" for the listing), the option, what its
// value is called ("-" for a switch), for each option. Names without dashes.
std::string OptionList();

} // namespace kmfm::tools
