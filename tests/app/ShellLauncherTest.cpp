// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Start, run as a player's machine would run it: the desktop (its MIME
// database, mimeapps.list and entries) lives in the test's own XDG folders;
// wine, xdg-mime, xdg-open and the registered programs are small scripts on a
// PATH that holds nothing else, each recording what it was given. The
// program's own lookup decides on every desktop, the chosen program is run
// here with the file's real place, and every refusal is one message.
#include "app/ShellLauncher.h"
#include "app/StartGuard.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace kmfm {
namespace {

namespace fs = std::filesystem;
using test::TEnvVar;

constexpr int WaitMs = 10000;

std::vector<std::string> SplitAtNul(const std::string& bytes)
{
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (auto end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', from)) {
        parts.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

struct TMessages final : TStartMessageSink {
    std::vector<TStartMessage> Shown;
    void Show(const TStartMessage& message) override { Shown.push_back(message); }
    std::string Texts() const
    {
        std::string all;
        for (const TStartMessage& m : Shown)
            all += m.Text + "\n--\n";
        return all;
    }
};

constexpr const char* RegisteredSystemReg = "WINE REGISTRY Version 2\n"
                                            ";; All keys relative to \\\\Machine\n\n"
                                            "[Software\\\\Classes\\\\.mis] 1798103734\n"
                                            "#time=1dd9387552bed06\n"
                                            "@=\"Korvane.Mission\"\n\n"
                                            "[Software\\\\Classes\\\\Korvane.Mission\\\\shell\\\\open\\\\command] "
                                            "1798103735\n"
                                            "#time=1dd9387553e8cae\n"
                                            "@=\"\\\"C:\\\\Korvane\\\\korvane.exe\\\" \\\"%1\\\"\"\n";

class ShellLauncherTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetStartMessageSink(&messages_);
        SetShellOwner(&owner_);
        ResetStartGuardForTesting();
    }
    void TearDown() override
    {
        SetStartMessageSink(nullptr);
        SetShellOwner(nullptr);
        SetStartAnswerTimeForTesting(0);
        Settle();
    }

    std::string At(const std::string& relative) const { return (root_ / relative).string(); }
    std::string Bin() const { return At("bin"); }
    // A prefix whose system.reg registers a program for .mis files, as the
    // simulator's installer leaves it.
    std::string MakePrefix(const std::string& relative) const
    {
        tmp_.Write(relative + "/system.reg", RegisteredSystemReg);
        tmp_.Write(relative + "/drive_c/Program Files/Korvane/Mission/keep", "");
        tmp_.Write(relative + "/drive_c/Korvane/korvane.exe", "MZ");
        fs::create_directories(At(relative + "/dosdevices"));
        fs::create_directory_symlink("../drive_c", At(relative + "/dosdevices/c:"));
        return At(relative);
    }

    // The desktop registers a program for *.mis: a MIME type by name, a
    // desktop entry whose Exec is exec, and the entry as the type's default.
    void RegisterProgram(const std::string& exec, const std::string& id = "korvane.desktop",
                         const std::string& extra = "") const
    {
        TypeOnly();
        tmp_.Write("data/applications/" + id, "[Desktop Entry]\nType=Application\nName=Korvane\nExec=" + exec +
                                                  "\nMimeType=application/x-korvane-mission;\n" + extra);
        tmp_.Write("config/mimeapps.list", "[Default Applications]\napplication/x-korvane-mission=" + id + "\n");
    }
    // Only the type is known: the program's own lookup finds no program.
    void TypeOnly() const
    {
        fs::remove_all(At("data/applications"));
        fs::remove(At("config/mimeapps.list"));
        tmp_.Write("data/mime/globs2", "# glob\n50:application/x-korvane-mission:*.mis\n");
    }

    void WriteScript(const std::string& name, const std::string& body) const
    {
        const std::string path = tmp_.Write("bin/" + name, body);
        ::chmod(path.c_str(), 0755);
    }
    // A program that appends WINEPREFIX and its arguments (each ended by a
    // NUL, the call by "\1\n") to rec/<name>, then ends with status, or is
    // killed by the signal -status.
    void Recorder(const std::string& name, int status = 0, const std::string& more = "") const
    {
        const std::string end =
            status < 0 ? "kill -" + std::to_string(-status) + " $$" : "exit " + std::to_string(status);
        WriteScript(name, "#!/bin/sh\n{ printf '%s\\0' \"$WINEPREFIX\" \"$@\"; printf '\\1\\n'; } >> '" +
                              At("rec/" + name) + "'\n" + more + end + "\n");
    }
    // Each call of name: WINEPREFIX, then the arguments.
    std::vector<std::vector<std::string>> Calls(const std::string& name) const
    {
        std::vector<std::vector<std::string>> calls;
        if (!fs::exists(At("rec/" + name)))
            return calls;
        const std::string bytes = test::FileBytes(At("rec/" + name));
        std::string::size_type from = 0;
        for (auto end = bytes.find("\1\n"); end != std::string::npos; end = bytes.find("\1\n", from)) {
            calls.push_back(SplitAtNul(bytes.substr(from, end - from)));
            from = end + 2;
        }
        return calls;
    }
    std::optional<std::vector<std::string>> WaitForCall(const std::string& name) const
    {
        if (!QTest::qWaitFor([&] { return !Calls(name).empty(); }, WaitMs))
            return std::nullopt;
        return Calls(name).front();
    }
    bool WaitForMessage() const
    {
        return QTest::qWaitFor([this] { return !messages_.Shown.empty(); }, WaitMs);
    }
    // Until no helper of Start (xdg-mime, xdg-open) is left.
    bool Settle() const
    {
        return QTest::qWaitFor([this] { return owner_.findChildren<QProcess*>().isEmpty() && !StartWaiting(); },
                               WaitMs);
    }
    void Forget()
    {
        fs::remove_all(At("rec"));
        fs::create_directories(At("rec"));
        messages_.Shown.clear();
        ResetStartGuardForTesting();
    }
    std::string Mission(const std::string& path) const
    {
        tmp_.Write(path.substr(root_.string().size() + 1), "x");
        return path;
    }
    void Start(const std::string& file) const { OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT); }

    test::TTempDir tmp_;
    fs::path root_{fs::canonical(tmp_.Path())};
    std::string prefix_{MakePrefix("games/prefix")};
    std::string homeWine_{MakePrefix("home/.wine")};
    std::string missions_{prefix_ + "/drive_c/Program Files/Korvane/Mission/"};
    TEnvVar pathEnv_{"PATH", Bin()};
    TEnvVar homeEnv_{"HOME", At("home")};
    TEnvVar prefixEnv_{"WINEPREFIX", nullptr};
    TEnvVar dataHome_{"XDG_DATA_HOME", At("data")};
    TEnvVar dataDirs_{"XDG_DATA_DIRS", At("system")};
    TEnvVar configHome_{"XDG_CONFIG_HOME", At("config")};
    TEnvVar configDirs_{"XDG_CONFIG_DIRS", At("system-config")};
    TEnvVar desktop_{"XDG_CURRENT_DESKTOP", "GNOME"};
    TEnvVar kdeVersion_{"KDE_SESSION_VERSION", nullptr};
    TEnvVar flatpak_{"FLATPAK_ID", nullptr};
    TEnvVar snap_{"SNAP", nullptr};
    QWidget owner_;
    TMessages messages_;
    bool made_{fs::create_directories(root_ / "bin") && fs::create_directories(root_ / "rec")};
};

// On every desktop, full or bare, the program's own lookup decides and the
// chosen entry is run here with the file's real place: xdg-open (which on a
// full desktop would choose again, a browser or nothing at all) is never
// asked, and neither is Wine.
TEST_F(ShellLauncherTest, TheDesktopsProgramIsRunHereOnEveryDesktop)
{
    Recorder("xdg-open");
    Recorder("wine");
    Recorder("korvane");
    RegisterProgram(At("bin/korvane") + " --mission %f");
    fs::create_directories(At("home"));
    fs::create_directory_symlink(missions_, At("home/KorvaneMissions"));
    const std::string real = Mission(missions_ + "Night's Raid & $5.mis");
    const struct {
        const char* desktop;
        const char* kdeVersion;
    } desktops[] = {{nullptr, nullptr}, {"GNOME", nullptr}, {"KDE", "6"},
                    {"KDE", nullptr},   {"XFCE", nullptr},  {"LXQt", nullptr}};
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.desktop ? d.desktop : "bare");
        Forget();
        desktop_.Set(d.desktop);
        kdeVersion_.Set(d.kdeVersion);
        Start(At("home/KorvaneMissions/Night's Raid & $5.mis"));
        const auto call = WaitForCall("korvane");
        ASSERT_TRUE(call);
        EXPECT_EQ(*call, (std::vector<std::string>{"", "--mission", real})) << "links resolved";
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(Calls("xdg-open").empty());
        EXPECT_TRUE(Calls("wine").empty());
        EXPECT_EQ(messages_.Texts(), "");
    }
}

// The order of the routes: WINEPREFIX for this run, then the desktop's
// program, then the program registered in ~/.wine. Wine always hears the
// prefix chosen here.
TEST_F(ShellLauncherTest, TheRoutesInTheirOrder)
{
    Recorder("wine");
    Recorder("korvane");
    Recorder("xdg-open");
    const std::string outside = Mission(At("plain/a b.mis"));
    const struct {
        const char* what;
        bool winePrefix;
        bool desktopProgram;
        bool homeWine;
        const char* expect; // "wine", "korvane", or null: a message
        std::string prefix;
    } cases[] = {
        {"WINEPREFIX wins over the desktop's program", true, true, true, "wine", prefix_},
        {"the desktop's program before ~/.wine", false, true, true, "korvane", ""},
        {"~/.wine last", false, false, true, "wine", homeWine_},
        {"nothing at all", false, false, false, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        prefixEnv_.Set(c.winePrefix ? prefix_.c_str() : nullptr);
        if (c.desktopProgram)
            RegisterProgram(At("bin/korvane") + " %f");
        else
            TypeOnly();
        if (!c.homeWine)
            fs::remove(homeWine_ + "/system.reg");
        Start(outside);
        if (c.expect) {
            const auto call = WaitForCall(c.expect);
            ASSERT_TRUE(call) << messages_.Texts();
            if (std::string{c.expect} == "wine")
                EXPECT_EQ(*call, (std::vector<std::string>{c.prefix, "start", "/unix", outside}));
            else
                EXPECT_EQ(*call, (std::vector<std::string>{"", outside}));
        } else {
            ASSERT_TRUE(WaitForMessage());
            EXPECT_NE(messages_.Shown.front().Text.find("No program is set up to open this file:\n" + outside),
                      std::string::npos)
                << messages_.Texts();
            EXPECT_TRUE(messages_.Shown.front().OfferSimulator);
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Calls("wine").size() + Calls("korvane").size(), c.expect ? 1u : 0u);
        EXPECT_TRUE(Calls("xdg-open").empty());
    }
}

// A ~/.wine that is a link to the real prefix is the player's own: a
// mission inside it is started there, not refused as another's.
TEST_F(ShellLauncherTest, AWineFolderThatIsALinkIsThePlayersOwn)
{
    Recorder("wine");
    TypeOnly();
    fs::rename(homeWine_, At("real-prefix"));
    fs::create_directory_symlink(At("real-prefix"), homeWine_);
    const std::string file = Mission(At("real-prefix/drive_c/Program Files/Korvane/Mission/a.mis"));
    Start(homeWine_ + "/drive_c/Program Files/Korvane/Mission/a.mis");
    const auto call = WaitForCall("wine");
    ASSERT_TRUE(call) << messages_.Texts();
    EXPECT_EQ(*call, (std::vector<std::string>{homeWine_, "start", "/unix", file}));
    EXPECT_EQ(messages_.Texts(), "");
}

// A mission in a prefix that is not the player's never reaches that
// prefix's programs or the player's Wine; the message says whose it is (not
// "came with the files": it holds the mission folder, it did not come in it)
// and offers the Simulator window, and the command it gives is shell-quoted.
TEST_F(ShellLauncherTest, AMissionInAnotherPrefixIsRefusedWithTheWayToChooseIt)
{
    Recorder("wine");
    TypeOnly();
    const std::string other = MakePrefix("Big Disk/it's prefix");
    const std::string file = Mission(other + "/drive_c/Program Files/Korvane/Mission/a.mis");
    Start(file);
    ASSERT_TRUE(WaitForMessage());
    const TStartMessage& m = messages_.Shown.front();
    EXPECT_NE(m.Text.find("It lies in the Wine prefix " + other + ", which is not yours (yours is " + homeWine_ + ")"),
              std::string::npos)
        << m.Text;
    EXPECT_EQ(m.Text.find("came with the files"), std::string::npos) << m.Text;
    EXPECT_TRUE(m.OfferSimulator);
    EXPECT_EQ(m.Command, "WINEPREFIX='" + root_.string() + "/Big Disk/it'\\''s prefix' kmfm");
    QTest::qWait(50);
    EXPECT_TRUE(Calls("wine").empty());
}

// An association of Wine's whose prefix is gone would make Wine build a new
// one there: it is passed over, with a note naming it, and the player's own
// prefix is tried next.
TEST_F(ShellLauncherTest, AStaleAssociationIsPassedOverWithANote)
{
    Recorder("wine");
    fs::create_symlink("/usr/bin/env", At("bin/env"));
    const std::string gone = At("deleted prefix");
    RegisterProgram("env WINEPREFIX=\"" + gone + "\" wine start /ProgIDOpen Korvane.Mission %f");
    const std::string file = Mission(At("plain/a.mis"));
    Start(file);
    const auto call = WaitForCall("wine");
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, (std::vector<std::string>{homeWine_, "start", "/unix", file}));
    ASSERT_EQ(messages_.Shown.size(), 1u);
    EXPECT_TRUE(messages_.Shown.front().Information);
    EXPECT_NE(messages_.Shown.front().Text.find("passed over: the Wine prefix it names, " + gone), std::string::npos)
        << messages_.Texts();

    // With no ~/.wine either, the one message says both.
    Forget();
    fs::remove_all(homeWine_);
    Recorder("xdg-mime");
    Start(file);
    ASSERT_TRUE(WaitForMessage());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(messages_.Shown.size(), 1u) << messages_.Texts();
    EXPECT_FALSE(messages_.Shown.front().Information);
    EXPECT_NE(messages_.Shown.front().Text.find(gone), std::string::npos) << messages_.Texts();
    EXPECT_NE(messages_.Shown.front().Text.find("There is no Wine prefix at " + homeWine_), std::string::npos)
        << messages_.Texts();
    EXPECT_TRUE(Calls("wine").empty());

    // An association whose prefix is there runs as written, with the file's
    // real place.
    Forget();
    RegisterProgram("env WINEPREFIX=\"" + prefix_ + "\" wine start /ProgIDOpen Korvane.Mission %f");
    Start(file);
    const auto association = WaitForCall("wine");
    ASSERT_TRUE(association);
    EXPECT_EQ(*association, (std::vector<std::string>{prefix_, "start", "/ProgIDOpen", "Korvane.Mission", file}));

    // A registered program whose .exe was deleted: one message of ours that
    // names it, through the association and through the player's prefix alike,
    // instead of Wine's boxes.
    // ~/.wine is there again: the association that cannot run is refused,
    // not passed over to it.
    MakePrefix("home/.wine");
    fs::remove(prefix_ + "/drive_c/Korvane/korvane.exe");
    for (const bool throughTheDesktop : {true, false}) {
        SCOPED_TRACE(throughTheDesktop ? "association" : "WINEPREFIX");
        Forget();
        if (!throughTheDesktop) {
            TypeOnly();
            prefixEnv_.Set(prefix_);
        }
        Start(file);
        ASSERT_TRUE(WaitForMessage());
        EXPECT_NE(messages_.Shown.front().Text.find("C:\\Korvane\\korvane.exe"), std::string::npos)
            << messages_.Texts();
        EXPECT_NE(messages_.Shown.front().Text.find("is not there any more"), std::string::npos) << messages_.Texts();
        QTest::qWait(50);
        EXPECT_TRUE(Calls("wine").empty());
    }
}

// Names Windows cannot hold (measured with Wine 8) are refused with the
// reason on every route that runs Wine, the desktop's association included;
// a program that is not Wine's gets them as they are.
TEST_F(ShellLauncherTest, NamesWineCannotOpenAreRefusedOnEveryWineRoute)
{
    Recorder("wine");
    Recorder("korvane");
    fs::create_symlink("/usr/bin/env", At("bin/env"));
    const char* names[] = {"double\"quote.mis", "back\\slash.mis", "what?.mis",   "a|b.mis",
                           "tab\there.mis",     "dot./a.mis",      "blank /a.mis"};
    const struct {
        const char* route;
        std::function<void()> set;
        bool refused;
    } routes[] = {
        {"association", [&] { RegisterProgram("env WINEPREFIX=\"" + prefix_ + "\" wine start /ProgIDOpen K %f"); },
         true},
        {"WINEPREFIX",
         [&] {
             TypeOnly();
             prefixEnv_.Set(prefix_);
         },
         true},
        {"~/.wine", [&] { TypeOnly(); }, true},
        {"a program of the desktop's", [&] { RegisterProgram(At("bin/korvane") + " %f"); }, false},
    };
    for (const auto& r : routes) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string{r.route} + ": " + name);
            Forget();
            prefixEnv_.Set(nullptr);
            r.set();
            const std::string file = At("plain/") + name;
            Start(file);
            if (!r.refused) {
                const auto call = WaitForCall("korvane");
                ASSERT_TRUE(call);
                EXPECT_EQ(call->back(), file);
                continue;
            }
            ASSERT_TRUE(WaitForMessage());
            EXPECT_NE(messages_.Shown.front().Text.find("Wine cannot open this file:\n" + file), std::string::npos)
                << messages_.Texts();
            EXPECT_NE(messages_.Shown.front().Text.find("Rename the file"), std::string::npos);
            QTest::qWait(20);
            EXPECT_TRUE(Calls("wine").empty());
        }
    }
}

// An Exec that hands the file to a shell gets it shell-quoted inside the
// quoted argument: a name that holds $(...) is a name, not a command.
TEST_F(ShellLauncherTest, AShellInTheEntryGetsTheNameQuoted)
{
    fs::create_symlink("/bin/sh", At("bin/sh"));
    Recorder("rec");
    RegisterProgram("sh -c \"" + At("bin/rec") + " %f; : > '" + At("rec/shell-done") + "'\"");
    const std::string file = Mission(At("plain/x$(touch PWNED)'`touch PWNED2`.mis"));
    const fs::path before = fs::current_path();
    fs::current_path(At("plain"));
    Start(file);
    fs::current_path(before);
    const auto call = WaitForCall("rec");
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, (std::vector<std::string>{"", file}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(At("rec/shell-done")); }, WaitMs));
    EXPECT_FALSE(fs::exists(At("plain/PWNED")));
    EXPECT_FALSE(fs::exists(At("plain/PWNED2")));
}

// A program that ends at once with an error is named in the message with
// how it ended; a signal is told as a signal, never as a status, and a
// status above 128 is no signal.
TEST_F(ShellLauncherTest, AProgramThatFailsAtOnceIsNamedWithHowItEnded)
{
    const struct {
        int status;
        const char* expect;
    } cases[] = {
        {3, "The program Korvane could not open this file (it ended with status 3)"},
        {130, "(it ended with status 130)"},
        {-9, "(it was ended by signal 9 (SIGKILL))"},
        {-15, "(it was ended by signal 15 (SIGTERM))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Forget();
        Recorder("korvane", c.status);
        RegisterProgram(At("bin/korvane") + " %f");
        const std::string file = Mission(At("plain/a b.mis"));
        Start(file);
        ASSERT_TRUE(WaitForMessage());
        const TStartMessage& m = messages_.Shown.front();
        EXPECT_NE(m.Text.find(c.expect), std::string::npos) << m.Text;
        EXPECT_NE(m.Text.find(file), std::string::npos) << m.Text;
        EXPECT_EQ(m.Command, At("bin/korvane") + " '" + file + "'");
    }
    // One that cannot be started at all is named, with the system's reason.
    Forget();
    RegisterProgram(At("bin/no-such-simulator") + " %f");
    Start(Mission(At("plain/a b.mis")));
    ASSERT_TRUE(WaitForMessage());
    EXPECT_NE(messages_.Shown.front().Text.find("The program Korvane could not be started for this file"),
              std::string::npos)
        << messages_.Texts();
    EXPECT_NE(messages_.Shown.front().Text.find("No such file or directory"), std::string::npos) << messages_.Texts();

    // One that ends well says nothing.
    Forget();
    Recorder("korvane", 0);
    RegisterProgram(At("bin/korvane") + " %f");
    Start(Mission(At("plain/a b.mis")));
    ASSERT_TRUE(WaitForCall("korvane"));
    QTest::qWait(200);
    EXPECT_EQ(messages_.Texts(), "");
}

// A program that fails after its first moments has shown the player whatever
// it had to say: no message follows it.
TEST_F(ShellLauncherTest, ALateFailureOfTheStartedProgramIsItsOwn)
{
    SetStartAnswerTimeForTesting(200);
    Recorder("korvane", 3, "/bin/sleep 0.6\n: > '" + At("rec/late") + "'\n");
    RegisterProgram(At("bin/korvane") + " %f");
    Start(Mission(At("plain/a.mis")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(At("rec/late")); }, WaitMs));
    QTest::qWait(1200);
    EXPECT_EQ(messages_.Texts(), "");
}

// Only when the lookup finds no program is the desktop asked, and then
// xdg-mime first: a browser, a program for any file, this program, or
// nothing is not handed the file (xdg-open would), and the message says so.
TEST_F(ShellLauncherTest, AskingTheDesktopNeverReachesABrowser)
{
    fs::remove_all(homeWine_);
    Recorder("xdg-open");
    const std::string file = Mission(At("plain/a.mis"));
    const auto entry = [this](const std::string& id, const std::string& extra) {
        tmp_.Write("data/applications/" + id,
                   "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + At("bin/xdg-open") + " %u\n" + extra);
    };
    const struct {
        const char* what;
        const char* answer; // what xdg-mime prints
        std::string extra;  // the named entry's further keys; "-" for no entry
        bool xdgOpen;
        const char* expect;
    } cases[] = {
        {"a browser", "firefox.desktop", "Categories=Network;WebBrowser;\n", false, "firefox.desktop"},
        {"an octet-stream handler", "any.desktop", "MimeType=application/octet-stream;\n", false, "any.desktop"},
        {"this program", "org.example.kmfm.desktop", "", false, "org.example.kmfm.desktop"},
        {"nothing", "", "-", false, "The desktop has no program for .mis files"},
        {"an entry only the desktop knows", "kde-sim.desktop", "-", true, nullptr},
        {"an entry only the desktop knows, and xdg-open fails", "kde-sim.desktop", "-", true,
         "The program xdg-open could not open this file (it ended with status 4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        TypeOnly();
        Recorder("xdg-open", c.xdgOpen && c.expect ? 4 : 0);
        WriteScript("xdg-mime", std::string{"#!/bin/sh\n[ \"$*\" = 'query default application/x-korvane-mission' ] "
                                            "|| exit 9\necho '"} +
                                    c.answer + "'\n");
        if (c.extra != "-")
            entry(c.answer, c.extra);
        Start(file);
        if (c.xdgOpen) {
            const auto call = WaitForCall("xdg-open");
            ASSERT_TRUE(call);
            EXPECT_EQ(call->at(1), "file://" + root_.string() + "/plain/a.mis");
        }
        if (c.xdgOpen && !c.expect) {
            ASSERT_TRUE(Settle());
            EXPECT_EQ(messages_.Texts(), "");
        } else {
            ASSERT_TRUE(WaitForMessage());
            EXPECT_NE(messages_.Shown.front().Text.find(c.expect), std::string::npos) << messages_.Texts();
            EXPECT_TRUE(messages_.Shown.front().OfferSimulator);
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Calls("xdg-open").size(), c.xdgOpen ? 1u : 0u);
    }
}

// A window that goes away ends the helper still asking the desktop for it:
// no process is left behind and no message comes later.
TEST_F(ShellLauncherTest, OwnerGoneWhileTheDesktopIsAsked)
{
    fs::remove_all(homeWine_);
    TypeOnly();
    tmp_.Write("hold", "");
    WriteScript("xdg-mime", "#!/bin/sh\necho $$ > '" + At("rec/xdg-mime.pid.part") + "'\n/bin/mv '" +
                                At("rec/xdg-mime.pid.part") + "' '" + At("rec/xdg-mime.pid") + "'\nwhile [ -e '" +
                                At("hold") + "' ]; do /bin/sleep 0.05; done\necho other.desktop\n");
    Recorder("xdg-open");
    auto owner = std::make_unique<QWidget>();
    SetShellOwner(owner.get());
    Start(Mission(At("plain/a.mis")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(At("rec/xdg-mime.pid")); }, WaitMs));
    const pid_t pid = std::stoi(test::FileBytes(At("rec/xdg-mime.pid")));
    owner.reset();
    EXPECT_NE(::kill(pid, 0), 0) << "xdg-mime ended and reaped";
    fs::remove(At("hold"));
    QTest::qWait(100);
    EXPECT_EQ(messages_.Texts(), "");
    EXPECT_TRUE(Calls("xdg-open").empty());
    EXPECT_FALSE(StartWaiting());
    SetShellOwner(&owner_);
}

// Inside a sandbox the host's programs cannot be started: the desktop
// portal (QDesktopServices) gets the file, whatever is registered.
class TPortal : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls << url; }
};

TEST_F(ShellLauncherTest, InsideASandboxThePortalOpensIt)
{
    Recorder("korvane");
    Recorder("wine");
    RegisterProgram(At("bin/korvane") + " %f");
    TPortal portal;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &portal, "Open");
    const std::string file = Mission(At("plain/a b.mis"));
    for (const char* variable : {"FLATPAK_ID", "SNAP"}) {
        SCOPED_TRACE(variable);
        Forget();
        portal.Urls.clear();
        const TEnvVar sandbox{variable, "org.example.kmfm"};
        Start(file);
        EXPECT_EQ(portal.Urls, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(file))});
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QTest::qWait(50);
    EXPECT_TRUE(Calls("korvane").empty());
    EXPECT_TRUE(Calls("wine").empty());
}

// A second Start of the same file within a second of the first starts
// nothing, on every route; another file, or a Start a second later, is a
// Start of its own.
TEST(StartGuardTest, OneStartPerFileWithinASecond)
{
    using namespace std::chrono_literals;
    TStartGuard guard;
    const TStartGuard::TClock::time_point t0{};
    const struct {
        const char* file;
        std::chrono::milliseconds at;
        bool admitted;
    } presses[] = {
        {"/m/a.mis", 0ms, true},    {"/m/a.mis", 250ms, false},  {"/m/b.mis", 300ms, true},
        {"/m/a.mis", 999ms, false}, {"/m/a.mis", 1000ms, true},  {"/m/b.mis", 1200ms, false},
        {"/m/b.mis", 1300ms, true}, {"/m/a.mis", 1500ms, false},
    };
    for (const auto& p : presses)
        EXPECT_EQ(guard.Admit(p.file, t0 + p.at), p.admitted) << p.file << " at " << p.at.count() << " ms";
}

TEST_F(ShellLauncherTest, TwoQuickPressesStartOneSimulatorOnEveryRoute)
{
    Recorder("wine");
    Recorder("korvane");
    const std::string file = Mission(At("plain/a.mis"));
    for (const bool desktopProgram : {true, false}) {
        SCOPED_TRACE(desktopProgram ? "the desktop's program" : "Wine");
        Forget();
        if (desktopProgram)
            RegisterProgram(At("bin/korvane") + " %f");
        else
            TypeOnly();
        Start(file);
        // Whatever the first has come to by now, the second starts nothing.
        ASSERT_TRUE(WaitForCall(desktopProgram ? "korvane" : "wine"));
        QTest::qWait(100);
        Start(file);
        fs::create_directory_symlink(At("plain"), At("linked"));
        Start(At("linked/a.mis")); // the same file through a link
        fs::remove(At("linked"));
        Start(Mission(At("plain/b.mis")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Calls(desktopProgram ? "korvane" : "wine").size() == 2; }, WaitMs));
        QTest::qWait(200);
        const auto calls = Calls(desktopProgram ? "korvane" : "wine");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].back(), file);
        EXPECT_EQ(calls[1].back(), At("plain/b.mis"));
    }
}

TEST_F(ShellLauncherTest, RelativeAndLongPathsArriveWhole)
{
    Recorder("wine");
    TypeOnly();
    const fs::path before = fs::current_path();
    fs::current_path(At("games"));
    Start("sub/a.mis");
    fs::current_path(before);
    const auto relative = WaitForCall("wine");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->back(), At("games/sub/a.mis"));

    Forget();
    std::string path = At("plain/");
    path += std::string(300 - path.size() - std::string{"/mission 1.mis"}.size(), 'd') + "/mission 1.mis";
    ASSERT_EQ(path.size(), 300u);
    Start(path);
    const auto longPath = WaitForCall("wine");
    ASSERT_TRUE(longPath);
    EXPECT_EQ(longPath->back(), path);
}

// Names with blanks, quotes, shell characters and bytes that are not UTF-8
// arrive whole, as one argument, on the desktop's route and on Wine's.
TEST_F(ShellLauncherTest, AwkwardNamesArriveWholeOnEveryRoute)
{
    const char* names[] = {
        "with blank.mis",
        "single'quote.mis",
        "-leading-dash.mis",
        "$(touch x).mis",
        "a;b&c.mis",
        "per%20cent%.mis",
        ("\xc3\x84rger \xc3\xbc" // a hex escape would take the "b" in
         "ber.mis"),
        "Man\xf6ver \xe9t\xe9.mis", // Latin-1: Wine opens it
    };
    Recorder("wine");
    Recorder("korvane");
    for (const bool desktopProgram : {true, false}) {
        if (desktopProgram)
            RegisterProgram(At("bin/korvane") + " %f");
        else
            TypeOnly();
        for (const char* name : names) {
            SCOPED_TRACE(name);
            Forget();
            const std::string file = Mission(At("plain/") + name);
            Start(file);
            const auto call = WaitForCall(desktopProgram ? "korvane" : "wine");
            ASSERT_TRUE(call);
            EXPECT_EQ(call->back(), file);
            EXPECT_EQ(call->size(), desktopProgram ? 2u : 4u);
        }
    }
    EXPECT_EQ(messages_.Texts(), "");
}

// The window's Start button shows a busy cursor while the started program
// is in its first moments.
TEST_F(ShellLauncherTest, TheStartButtonIsBusyWhileTheProgramAnswers)
{
    Recorder("korvane", 0, "while [ -e '" + At("hold") + "' ]; do /bin/sleep 0.05; done\n");
    RegisterProgram(At("bin/korvane") + " %f");
    tmp_.Write("hold", "");
    QWidget button;
    SetShellBusyWidget(&button);
    Start(Mission(At("plain/a.mis")));
    EXPECT_EQ(button.cursor().shape(), Qt::BusyCursor);
    fs::remove(At("hold"));
    EXPECT_TRUE(QTest::qWaitFor([&button] { return button.cursor().shape() != Qt::BusyCursor; }, WaitMs));
    SetShellBusyWidget(nullptr);
}

TEST(JoinMissionPathTest, InsertsASeparatorOnlyWhenMissing)
{
    struct TCase {
        const char* dir;
        const char* expected;
    };
    const TCase cases[] = {
        {"/games/missions/", "/games/missions/a.mis"},
        {"/games/missions", "/games/missions/a.mis"}, // edited by hand
        {"/", "/a.mis"},
        {"//", "//a.mis"},
        {"", "/a.mis"}, // an empty directory lists the root folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinMissionPath(c.dir, "a.mis"), c.expected) << c.dir;
}

// With no Wine on the PATH, every route that needs it says that Wine is
// missing and how to get it, once, before anything runs; the advice to set
// WINEPREFIX would not help. An association naming its Wine by a path that
// is there still runs.
TEST_F(ShellLauncherTest, WithoutWineEachWineRouteSaysWineIsMissing)
{
    fs::create_symlink("/usr/bin/env", At("bin/env"));
    Recorder("wine-stable");
    const std::string file = Mission(At("plain/a.mis"));
    const std::string association = "env WINEPREFIX=\"" + prefix_ + "\" ";
    const struct {
        const char* route;
        std::function<void()> set;
        const char* missing; // what the message names, or null: it runs
    } routes[] = {
        {"WINEPREFIX",
         [&] {
             TypeOnly();
             prefixEnv_.Set(prefix_);
         },
         "wine is not on the PATH"},
        {"~/.wine", [&] { TypeOnly(); }, "wine is not on the PATH"},
        {"association", [&] { RegisterProgram(association + "wine start /ProgIDOpen K %f"); },
         "wine is not on the PATH"},
        {"association with a Wine that is gone",
         [&] { RegisterProgram(association + At("opt/wine/bin/wine64") + " start /ProgIDOpen K %f"); },
         "opt/wine/bin/wine64 is not there"},
        {"association with a Wine by its path",
         [&] { RegisterProgram(association + At("bin/wine-stable") + " start /ProgIDOpen K %f"); }, nullptr},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        Forget();
        prefixEnv_.Set(nullptr);
        r.set();
        Start(file);
        if (!r.missing) {
            const auto call = WaitForCall("wine-stable");
            ASSERT_TRUE(call) << messages_.Texts();
            EXPECT_EQ(*call, (std::vector<std::string>{prefix_, "start", "/ProgIDOpen", "K", file}));
            ASSERT_TRUE(Settle());
            EXPECT_EQ(messages_.Texts(), "");
            continue;
        }
        ASSERT_TRUE(WaitForMessage());
        ASSERT_TRUE(Settle());
        ASSERT_EQ(messages_.Shown.size(), 1u) << messages_.Texts();
        const TStartMessage& m = messages_.Shown.front();
        EXPECT_FALSE(m.Information);
        EXPECT_NE(m.Text.find(file), std::string::npos) << m.Text;
        EXPECT_NE(m.Text.find("Wine is not installed"), std::string::npos) << m.Text;
        EXPECT_NE(m.Text.find(r.missing), std::string::npos) << m.Text;
        EXPECT_NE(m.Text.find("Install Wine"), std::string::npos) << m.Text;
        EXPECT_EQ(m.Text.find("WINEPREFIX="), std::string::npos) << m.Text;
        EXPECT_EQ(m.Command.find("WINEPREFIX"), std::string::npos) << m.Command;
        EXPECT_TRUE(Calls("wine-stable").empty());
    }
}

} // namespace
} // namespace kmfm

#include "ShellLauncherTest.moc"
