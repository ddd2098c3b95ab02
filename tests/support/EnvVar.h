// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Sets an environment variable for one test and puts the old value back.
#include <cstdlib>
#include <optional>
#include <string>

namespace kmfm::test {

class TEnvVar {
public:
    // A null value unsets the variable.
    TEnvVar(const char* name, const char* value) : name_{name}
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    TEnvVar(const char* name, const std::string& value) : TEnvVar{name, value.c_str()} {}
    ~TEnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    // A new value within the test (null unsets); the old one still comes back.
    void Set(const char* value) const { value ? ::setenv(name_, value, 1) : ::unsetenv(name_); }
    void Set(const std::string& value) const { Set(value.c_str()); }
    TEnvVar(const TEnvVar&) = delete;
    TEnvVar& operator=(const TEnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace kmfm::test
