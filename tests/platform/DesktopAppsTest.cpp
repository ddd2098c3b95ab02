// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The desktop's program for a file, read as the freedesktop.org
// specifications say: the MIME type by name, the default application, the
// desktop entry's Exec line, and whether a full desktop environment runs.
#include "platform/DesktopApps.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;
using test::TEnvVar;

// Writes small MIME databases, desktop entries and association lists into a temporary folder,
// points the XDG variables at it, and checks what the lookups answer. The fixture serves the tests
// that read those files: a name gives a type, a type gives an entry, and the entry's Exec line
// gives the arguments. The Exec and Wine tests need no files, so they build an entry in memory,
// with WithExec where the Exec line alone matters. The last test only sets environment variables.
TDesktopApp WithExec(const std::string& exec)
{
    TDesktopApp app;
    app.Exec = exec;
    return app;
}

// A user's folders and two system folders, each with its own MIME globs,
// entries and lists, none of the machine's own.
class DesktopAppsTest : public testing::Test {
protected:
    std::string At(const std::string& relative) const { return tmp_.Dir() + relative; }
    // The body goes before the standard lines, so an Exec in it comes ahead of /bin/true. The
    // "mine.desktop" case below relies on that first Exec being the one that counts.
    void Entry(const std::string& where, const std::string& id, const std::string& body = "") const
    {
        tmp_.Write(where + "/applications/" + id,
                   "[Desktop Entry]\n" + body + "Type=Application\nName=" + id + "\nExec=/bin/true %f\n");
    }
    // Reduces the answer to the entry's id, so a test can compare it with a plain string, or with
    // nullopt when no program is found.
    std::optional<std::string> DefaultId(const std::string& type) const
    {
        const auto app = DefaultApplicationFor(type);
        return app ? std::optional{app->Id} : std::nullopt;
    }

    // Must stay the first member: members are initialised in the order they are declared, and the
    // variables below call At(), which reads tmp_.
    test::TTempDir tmp_;
    TEnvVar dataHome_{"XDG_DATA_HOME", At("user")};
    // The colon separates the two folders, and sys1 comes before sys2 in the search.
    TEnvVar dataDirs_{"XDG_DATA_DIRS", At("sys1") + ":" + At("sys2")};
    TEnvVar configHome_{"XDG_CONFIG_HOME", At("config")};
    TEnvVar configDirs_{"XDG_CONFIG_DIRS", At("sysconfig")};
    // Unset, so that the desktop the tests happen to run under does not bring in a list of its
    // own.
    TEnvVar desktop_{"XDG_CURRENT_DESKTOP", nullptr};
};

TEST_F(DesktopAppsTest, MimeTypeByName)
{
    // Each line reads weight:type:pattern, with an optional field of flags after it; cs makes the
    // pattern case-sensitive. Both *.gz patterns weigh 50, so only their length can decide
    // a.tar.gz, while the *.dat pair differs in weight alone, 60 against 10.
    tmp_.Write("sys2/mime/globs2", "# comment\n"
                                   "50:text/x-generic:*.mis\n"
                                   "50:application/x-trk:*.trk\n"
                                   "50:text/x-readme:README\n"
                                   "50:text/x-makefile:[Mm]akefile\n"
                                   "10:application/x-low:*.dat\n"
                                   "60:application/x-high:*.dat\n"
                                   "50:application/x-short:*.gz\n"
                                   "50:application/x-long:*.tar.gz\n"
                                   "50:text/x-cs:*.C:cs\n"
                                   "50:text/x-lower:*.c\n"
                                   "50:text/x-generic:*.gen\n");
    // The user's database adds a type and drops the system's globs of another.
    tmp_.Write("user/mime/globs2", "50:application/x-korvane-mission:*.mis\n"
                                   "0:text/x-generic:__NOGLOBS__\n");
    // An empty type means that no pattern matched. Raid.mis fits two patterns of equal weight, but
    // __NOGLOBS__ has dropped the text/x-generic one, which leaves the user's type.
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"/games/Raid.mis", "application/x-korvane-mission"},
        {"RAID.MIS", "application/x-korvane-mission"}, // case does not count
        {"a.trk", "application/x-trk"},
        {"/x/README", "text/x-readme"},
        {"Makefile", "text/x-makefile"},
        {"a.dat", "application/x-high"},    // the higher weight
        {"a.tar.gz", "application/x-long"}, // the longer pattern
        {"a.C", "text/x-cs"},               // a case-sensitive pattern
        {"a.c", "text/x-lower"},
        {"a.gen", ""}, // the user's __NOGLOBS__ took the system's pattern away
        {"a.mis.bak", ""},
        {"noextension", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeTypeOfName(c.name), c.type) << c.name;
}

// Each step adds a source that outranks those already written and leaves them in place, so the
// order of the steps is the order of precedence read from the bottom up. Moving a step would hide
// the ones that come after it.
TEST_F(DesktopAppsTest, DefaultApplicationInTheOrderOfPrecedence)
{
    const std::string type = "application/x-korvane-mission";
    // These entries are installed from the start, so a changed answer comes from the lists alone.
    // The ids gone.desktop and missing.desktop are left out on purpose, to be skipped where a list
    // names them.
    for (const char* id : {"desk.desktop", "user.desktop", "sys.desktop", "cached.desktop", "added.desktop"})
        Entry("user", id);
    // Installed but named by no list, so it must not turn up as an answer.
    Entry("sys1", "other.desktop");
    tmp_.Write("sys1/applications/mimeinfo.cache", "[MIME Cache]\n" + type + "=gone.desktop;cached.desktop;\n");
    EXPECT_EQ(DefaultId(type), "cached.desktop") << "the cache, once no list names a default";

    tmp_.Write("sysconfig/mimeapps.list", "[Added Associations]\n" + type + "=added.desktop;\n");
    EXPECT_EQ(DefaultId(type), "added.desktop") << "added associations before the cache";

    // This list lies in a system data folder, yet it beats the added association in sysconfig: a
    // default in a later list goes before an association in an earlier one.
    tmp_.Write("sys2/applications/mimeapps.list",
               "[Default Applications]\n" + type + "=missing.desktop;sys.desktop;\n");
    EXPECT_EQ(DefaultId(type), "sys.desktop") << "a default skips an entry that is not installed";

    tmp_.Write("config/mimeapps.list", "[Default Applications]\n" + type + "=user.desktop\n");
    EXPECT_EQ(DefaultId(type), "user.desktop") << "the user's list first";

    // The file name takes the desktop's name in lower case. "Other" has no list here, so the
    // search must go on to the second name, XFCE.
    tmp_.Write("config/xfce-mimeapps.list", "[Default Applications]\n" + type + "=desk.desktop\n");
    desktop_.Set("Other:XFCE");
    EXPECT_EQ(DefaultId(type), "desk.desktop") << "the desktop's own list before the shared one";
    // With the variable unset, xfce-mimeapps.list stays on disk but no longer counts; otherwise
    // desk.desktop would still win in the last step.
    desktop_.Set(nullptr);

    // Replaces the user's list, so its default user.desktop is gone too. The three removed ids are
    // the ones the sys2 list, the sysconfig list and the cache would have given in turn, which
    // leaves nothing.
    tmp_.Write("config/mimeapps.list",
               "[Removed Associations]\n" + type + "=sys.desktop;added.desktop;cached.desktop\n");
    EXPECT_EQ(DefaultId(type), std::nullopt) << "removed associations count for the lists after them";
}

// A type without a program of its own takes its parent type's (as the MIME
// database lists them), but never octet-stream's, the last parent of all.
TEST_F(DesktopAppsTest, AParentTypesProgramServesItsSubclass)
{
    Entry("user", "parent.desktop");
    Entry("user", "any.desktop");
    // The chain is mission, then data, then octet-stream, while x-other has octet-stream as its
    // only parent.
    tmp_.Write("sys1/mime/subclasses", "application/x-korvane-mission application/x-korvane-data\n"
                                       "application/x-korvane-data application/octet-stream\n"
                                       "application/x-other application/octet-stream\n");
    // The default for octet-stream is installed and valid, so the two nullopt results show that
    // the climb stops before that type, not that a program was lacking.
    tmp_.Write("config/mimeapps.list", "[Default Applications]\napplication/octet-stream=any.desktop\n");
    EXPECT_EQ(DefaultId("application/x-korvane-mission"), std::nullopt);
    EXPECT_EQ(DefaultId("application/x-other"), std::nullopt);
    // Gives the middle type a program, and only through the cache: the mission type now finds it
    // one step up, and x-other still finds none.
    tmp_.Write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/x-korvane-data=parent.desktop;\n");
    EXPECT_EQ(DefaultId("application/x-korvane-mission"), "parent.desktop");
    EXPECT_EQ(DefaultId("application/x-other"), std::nullopt);
}

// A browser, a handler of octet-stream and this program's own entry are
// never the program; nor an entry that is hidden, of another type, without
// Exec or whose TryExec is missing.
TEST_F(DesktopAppsTest, ProgramsThatCannotRunAMissionAreNeverChosen)
{
    const std::string type = "application/x-korvane-mission";
    const struct {
        const char* what;
        std::string id;
        std::string body;
    } cases[] = {
        {"browser", "firefox.desktop", "Categories=Network;WebBrowser;\n"},
        {"URL handler", "web.desktop", "MimeType=text/html;x-scheme-handler/https;\n"},
        {"this program", "org.example.kmfm.desktop", ""},
        {"this program, renamed", "mine.desktop", "Exec=/usr/local/bin/kmfm %f\n"},
        {"hidden", "hidden.desktop", "Hidden=true\n"},
        {"missing TryExec", "try.desktop", "TryExec=/nonexistent/program\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the entry of the case before, so each case has only its own one installed.
        // Entry() then makes the folders anew.
        fs::remove_all(At("user"));
        Entry("user", c.id, c.body);
        tmp_.Write("config/mimeapps.list", "[Default Applications]\n" + type + "=" + c.id + "\n");
        EXPECT_EQ(DefaultId(type), std::nullopt);
    }
    // This entry has nothing wrong with it; it is refused because of the type asked for, even when
    // that type is asked for directly.
    Entry("user", "any.desktop");
    tmp_.Write("config/mimeapps.list", "[Default Applications]\napplication/octet-stream=any.desktop\n");
    EXPECT_EQ(DefaultId("application/octet-stream"), std::nullopt);
    EXPECT_EQ(DefaultId(""), std::nullopt);
    // Written by hand because Entry() always adds Type=Application and an Exec line, the very
    // things these two files must lack.
    tmp_.Write("user/applications/noexec.desktop", "[Desktop Entry]\nType=Application\nName=x\n");
    tmp_.Write("user/applications/link.desktop", "[Desktop Entry]\nType=Link\nURL=http://x/\nExec=/bin/true\n");
    EXPECT_FALSE(ReadDesktopEntry(At("user/applications/noexec.desktop"), "noexec.desktop"));
    EXPECT_FALSE(ReadDesktopEntry(At("user/applications/link.desktop"), "link.desktop"));
}

// The Exec line, split and unquoted as the freedesktop Desktop Entry rules say,
// with the field codes expanded; no shell reads it.
TEST(ExecArgumentsTest, FieldCodesAndQuoting)
{
    const std::string file = "/m/Night's Raid & $5.mis";
    const std::string url = "file:///m/Night%27s%20Raid%20%26%20%245.mis";
    const struct {
        const char* exec;
        std::vector<std::string> argv;
    } cases[] = {
        {"prog %f", {"prog", file}},
        {"prog %F", {"prog", file}},
        {"prog %u", {"prog", url}},
        {"prog %U", {"prog", url}},
        {"prog --file=%f", {"prog", "--file=" + file}},
        {"prog", {"prog", file}}, // no file code: the file comes last
        {"env WINEPREFIX=\"/home/p/my prefix\" wine start /ProgIDOpen Korvane.Mission %f",
         {"env", "WINEPREFIX=/home/p/my prefix", "wine", "start", "/ProgIDOpen", "Korvane.Mission", file}},
        {"\"/opt/my app/run\" \"a \\\"b\\\" \\$c \\\\d \\`e\" %f", {"/opt/my app/run", "a \"b\" $c \\d `e", file}},
        {"prog %i %c %k %f", {"prog", "--icon", "korv", "Korvane", "/apps/k.desktop", file}},
        {"prog 100%% %f", {"prog", "100%", file}},
        {"prog %d %D %n %N %v %m %f", {"prog", file}}, // deprecated codes go
        {"prog   %f  ", {"prog", file}},
        {"prog \"unclosed %f", {}},
        // Inside a quoted argument the value is shell-quoted, for the shell
        // that argument is meant for.
        {"sh -c \"/usr/bin/rec %f\"", {"sh", "-c", "/usr/bin/rec '/m/Night'\\''s Raid & $5.mis'"}},
        {"sh -c \"rec --url=%u --name=%c\" x%f", {"sh", "-c", "rec --url=" + url + " --name=Korvane", "x" + file}},
    };
    for (const auto& c : cases) {
        TDesktopApp app;
        app.Exec = c.exec;
        app.Name = "Korvane";
        app.Icon = "korv";
        app.Path = "/apps/k.desktop";
        EXPECT_EQ(ExecArguments(app, file), c.argv) << c.exec;
    }
    // Without an icon, %i gives nothing at all.
    EXPECT_EQ(ExecArguments(WithExec("prog %i %f"), file), (std::vector<std::string>{"prog", file}));
}

// One word for a POSIX shell: bare when no character of it is special to a
// shell, else in single quotes, where only a quote needs '\''.
TEST(ShellQuotedTest, AsAShellReadsIt)
{
    const struct {
        const char* word;
        const char* quoted;
    } cases[] = {
        {"plain", "plain"},
        {"--file=/m/a_b.c,d:e@f%g+h", "--file=/m/a_b.c,d:e@f%g+h"},
        {"", "''"},
        {"a b", "'a b'"},
        {"it's", "'it'\\''s'"},
        {"a$HOME", "'a$HOME'"},
        {"`id`", "'`id`'"},
        {"a\\b", "'a\\b'"},
        {"x;y&z|w", "'x;y&z|w'"},
        {"~/m", "'~/m'"},
        {"*.mis", "'*.mis'"},
        {"Man\xf6ver", "'Man\xf6ver'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellQuoted(c.word), c.quoted) << c.word;
}

// The value's own escapes are undone before the Exec line is split.
TEST_F(DesktopAppsTest, TheEntrysValueEscapes)
{
    // The file holds four backslashes before the b. Undoing the value's escapes leaves two, and
    // unquoting the Exec argument leaves one. The Exec under [Other Group] must not replace the
    // entry's own.
    tmp_.Write("user/applications/e.desktop",
               "[Desktop Entry]\nType=Application\nName=E\\sx\nExec=\"/opt/a\\\\\\\\b\" %f\nIcon=i\n"
               "[Other Group]\nExec=wrong\n");
    const auto app = ReadDesktopEntry(At("user/applications/e.desktop"), "e.desktop");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->Name, "E x");
    EXPECT_EQ(ExecArguments(*app, "/f.mis"), (std::vector<std::string>{"/opt/a\\b", "/f.mis"}));
}

// Which entries run Wine, and the Wine word to look for before one runs
// (none when the entry sets its own PATH for env to search).
TEST(RunsWineTest, WineDirectlyOrThroughEnv)
{
    const struct {
        const char* exec;
        bool wine;
        std::optional<std::string> program;
    } cases[] = {
        {"env WINEPREFIX=\"/p\" wine start /ProgIDOpen X %f", true, "wine"},
        {"/usr/bin/wine start /unix %f", true, "/usr/bin/wine"},
        {"wine64 %f", true, "wine64"},
        {"env A=1 B=2 /usr/lib/wine/wine %f", true, "/usr/lib/wine/wine"},
        {"env WINEPREFIX=/p PATH=/opt/wine/bin wine start %f", true, std::nullopt},
        {"korvane %f", false, std::nullopt},
        {"env A=1 korvane %f", false, std::nullopt},
        {"winecfg %f", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunsWine(WithExec(c.exec)), c.wine) << c.exec;
        EXPECT_EQ(EntryWineProgram(WithExec(c.exec)), c.program) << c.exec;
    }
}

// The signs xdg-open itself reads to pick a desktop's own opener.
TEST(FullDesktopEnvironmentTest, AsXdgOpenDecides)
{
    // All six are unset first, so that the session running the tests cannot turn the "nothing set"
    // check, or a later one, true.
    TEnvVar current{"XDG_CURRENT_DESKTOP", nullptr};
    TEnvVar kde{"KDE_FULL_SESSION", nullptr};
    TEnvVar gnome{"GNOME_DESKTOP_SESSION_ID", nullptr};
    TEnvVar mate{"MATE_DESKTOP_SESSION_ID", nullptr};
    TEnvVar lxqt{"LXQT_SESSION_CONFIG", nullptr};
    TEnvVar session{"DESKTOP_SESSION", nullptr};
    EXPECT_FALSE(FullDesktopEnvironment()) << "nothing set";
    // The value may be a list of names parted by colons, as in GNOME-Flashback:GNOME. An X- prefix
    // alone is not enough: X-Cinnamon counts and X-Generic does not.
    const struct {
        const char* value;
        bool full;
    } desktops[] = {{"GNOME", true},      {"GNOME-Flashback:GNOME", true},
                    {"KDE", true},        {"XFCE", true},
                    {"X-Cinnamon", true}, {"LXQt", true},
                    {"MATE", true},       {"openbox", false},
                    {"i3", false},        {"X-Generic", false}};
    for (const auto& d : desktops) {
        current.Set(d.value);
        EXPECT_EQ(FullDesktopEnvironment(), d.full) << d.value;
    }
    // Unset before the other variables are tried, so each of them has to give the answer by
    // itself.
    current.Set(nullptr);
    kde.Set("true");
    EXPECT_TRUE(FullDesktopEnvironment()) << "KDE_FULL_SESSION";
    kde.Set(nullptr);
    session.Set("xfce");
    EXPECT_TRUE(FullDesktopEnvironment()) << "DESKTOP_SESSION";
    // DESKTOP_SESSION must name a known desktop; merely being set is not enough.
    session.Set("openbox");
    EXPECT_FALSE(FullDesktopEnvironment()) << "DESKTOP_SESSION openbox";
}

} // namespace
} // namespace kmfm::platform
