// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// One guard against a double press: a second Start of the same file within a
// second of the first starts nothing, whichever way the first one went; a
// later Start is a Start of its own. The clock is passed in.
#include <chrono>
#include <map>
#include <string>

namespace kmfm {

class TStartGuard {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Window{1000};

    // Whether a Start of file at now goes ahead; one that does is the first
    // of its window.
    bool Admit(const std::string& file, TClock::time_point now)
    {
        for (auto it = started_.begin(); it != started_.end();)
            it = now - it->second >= Window ? started_.erase(it) : std::next(it);
        if (started_.count(file) != 0)
            return false;
        started_.emplace(file, now);
        return true;
    }

private:
    std::map<std::string, TClock::time_point> started_;
};

} // namespace kmfm
