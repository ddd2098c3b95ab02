// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tools/kmfm-list/Output.h"

#include "tools/kmfm-list/Modes.h"
#include "tools/kmfm-list/TerminalText.h"

#include "mission/Text1252.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kmfm::tools {

namespace {

// errno of the first failed write; later calls may change errno meanwhile.
int lostErrno = 0;

void NoteFailure()
{
    if (lostErrno == 0)
        lostErrno = errno != 0 ? errno : EIO;
}

} // namespace

void Print(std::string_view text)
{
    if (text.empty())
        return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        NoteFailure();
}

void FlushOutput()
{
    errno = 0;
    if (std::fflush(stdout) != 0)
        NoteFailure();
}

bool OutputLost()
{
    return lostErrno != 0 || std::ferror(stdout) != 0;
}

void PrintError(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName, TerminalText(NameToUtf8(message)).c_str());
}

int UsageError(const std::string& problem)
{
    PrintError(problem);
    std::fputs(ShortUsageText(), stderr);
    return ExitUsage;
}

int FinishOutput(int status)
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        NoteFailure();
    // Closing can report a failure of its own (a delayed write on a network
    // file system). A descriptor that was never open is no failure when
    // nothing was meant for it, as with a usage error under ">&-".
    errno = 0;
    if (std::fclose(stdout) != 0 && errno != EBADF)
        NoteFailure();
    if (lostErrno == 0)
        return status;
    std::fprintf(stderr, "%s: write error: %s\n", ProgramName, std::strerror(lostErrno));
    return ExitFileFailed;
}

} // namespace kmfm::tools
