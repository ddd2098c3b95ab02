// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The message for a file that could not be read.
#include "platform/Errors.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

namespace kmfm::tools {

// The classic reasons of a missing file say it well; for the rest (a folder,
// a loop of links, ...) the system's own words tell the true cause, as the
// listing mode gives them.
inline std::string FailureText(const std::exception& e)
{
    const auto* io = dynamic_cast<const platform::EInOutError*>(&e);
    if (io != nullptr && io->SystemError() != 0 && io->SystemError() != ENOENT)
        return io->FileName() + ": " + std::strerror(io->SystemError());
    return e.what();
}

} // namespace kmfm::tools
