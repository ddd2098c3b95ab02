// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
/* A stand-in for the simulator, built for Windows with mingw-w64 and run by
 * Wine: it writes the command line it was started with to C:\kmfm-sim.txt,
 * where a real-display check reads which path the simulator was given. */
#include <stdio.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)instance;
    (void)previous;
    (void)show;
    FILE* out = fopen("C:\\kmfm-sim.part", "wb");
    if (!out)
        return 1;
    fputs(commandLine, out);
    if (fclose(out) != 0)
        return 1;
    /* Whole or not at all: the check reads the file as soon as it is there. */
    return MoveFileExA("C:\\kmfm-sim.part", "C:\\kmfm-sim.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
