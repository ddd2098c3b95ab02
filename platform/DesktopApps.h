// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Which program the desktop has registered for a file, read the way the
// freedesktop.org specifications lay it down: the file's type by its name
// from the shared MIME database, the default application for that type from
// mimeapps.list and mimeinfo.cache, and the program's desktop entry with its
// Exec line. Start decides once from this and then runs the program itself
// where no full desktop environment would, since generic xdg-open asks
// "file --mime-type" instead (application/octet-stream for a mission) and
// then falls back to a web browser.
//
// The lookup is done here rather than through GLib's GIO: GIO keeps the XDG
// folders of the first call for the life of the process, and it counts
// handlers of parent types and any program that merely lists the type, where
// this program must refuse octet-stream handlers, web browsers and itself.
#include <optional>
#include <string>
#include <vector>

namespace kmfm::platform {

// The MIME type the shared MIME database gives a file by its name alone
// (globs2 in $XDG_DATA_HOME/mime and each $XDG_DATA_DIRS/mime; the highest
// weight wins, then the longest pattern). "" when no pattern matches.
std::string MimeTypeOfName(const std::string& fileName);

// A desktop entry's [Desktop Entry] group, as far as starting it goes.
struct TDesktopApp {
    std::string Id;   // the desktop file ID, "wine-extension-mis.desktop"
    std::string Path; // the file it was read from
    std::string Name;
    std::string Exec; // with the value's own escapes already undone
    std::string Icon;
    std::vector<std::string> Categories;
    std::vector<std::string> MimeTypes;
};

// Reads a desktop entry. Empty when the file is no application entry that
// can be started: no [Desktop Entry] group, another Type, no Exec, Hidden, or
// a TryExec program that is not there.
std::optional<TDesktopApp> ReadDesktopEntry(const std::string& path, const std::string& id);

// The program the desktop has for mimeType: the first installed entry of
// [Default Applications] in the mimeapps.list files in their order of
// precedence (the desktop's own lists before the shared ones), else the first
// of [Added Associations] and mimeinfo.cache that no [Removed Associations]
// takes away; without one, the same for the type's parent types (the MIME
// database's subclasses), nearest first. Never one for application/octet-stream or an empty type, never
// a web browser and never this program's own entry: none of them can run a
// mission, and a browser only offers to download it.
std::optional<TDesktopApp> DefaultApplicationFor(const std::string& mimeType);

// The command line an entry's Exec gives for file, split and unquoted as the
// freedesktop Desktop Entry rules say (no shell reads it): %f and %F become the
// path, %u and %U its file URL, %i the icon option, %c the name, %k the
// entry's file, %% a percent sign; deprecated codes go. An Exec without a
// file code gets the path as its last argument. Empty when Exec cannot be
// parsed (an unclosed quote). Inside a quoted argument a field code's value
// is shell-quoted, as GLib's launcher does: an Exec such as
// sh -c "rec %f" then hands the shell the name as one quoted word.
std::vector<std::string> ExecArguments(const TDesktopApp& app, const std::string& file);

// Whether the entry runs Wine (directly or through env), so that its failure
// is Wine's and Wine's own route may still open the file.
bool RunsWine(const TDesktopApp& app);

// The Wine program word of such an entry ("wine", "/opt/wine/bin/wine64"),
// found on PATH unless it names a path; nullopt for an entry that does not
// run Wine or that sets PATH for it (what env will search is then its own).
std::optional<std::string> EntryWineProgram(const TDesktopApp& app);

// The WINEPREFIX an entry of the form "env WINEPREFIX=P wine ..." sets
// (Wine's own association); nullopt when it sets none.
std::optional<std::string> EntryWinePrefix(const TDesktopApp& app);

// The installed entry of a desktop file ID, as the applications folders give
// it ("kde-foo.desktop" may be kde/foo.desktop); nullopt when none is there.
std::optional<TDesktopApp> DesktopEntryById(const std::string& id);

// A web browser, this program, or a handler of application/octet-stream:
// none can run a mission (a browser only offers to download it).
bool CannotRunMissions(const TDesktopApp& app);

// One word for a POSIX shell: as it is when it holds only characters no
// shell reads specially, else in single quotes ('\'' for a quote).
std::string ShellQuoted(const std::string& word);

// Inside a Flatpak or Snap sandbox, where the host's programs cannot be
// started and only the desktop portal opens files.
bool InSandbox();

// Whether a full desktop environment runs the session, whose own opener
// xdg-open hands the file to (GNOME, KDE, Xfce, ...), rather than generic
// xdg-open, which decides on its own.
bool FullDesktopEnvironment();

// A file URL for an absolute path: every byte but letters, digits and
// "-._~/" percent-encoded, so any name, UTF-8 or not, survives.
std::string FileUrlOf(const std::string& absolutePath);

} // namespace kmfm::platform
