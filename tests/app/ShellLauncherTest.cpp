// Opening mission files: the program the desktop has registered for the type
// (through xdg-open in a full desktop environment, else from its desktop
// entry), otherwise Wine in the player's own prefix, otherwise one message
// that says why and what to do; the whole name arrives intact on every route
// and nothing waits. The desktop (its MIME database, mimeapps.list and
// entries) lives in the test's own XDG folders; xdg-open, wine and the
// registered program are small scripts on a PATH that holds nothing else;
// they record what they were given.
#include "app/ShellLauncher.h"
#include "platform/Shell.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace kmfm {
namespace {

namespace fs = std::filesystem;

constexpr const char* Caption = "Korvane Mission File Manager ";
constexpr int WaitMs = 10000;

QMessageBox* OpenFailedBox()
{
    QMessageBox* found{nullptr};
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == platform::OpenFailedBoxName) {
            EXPECT_EQ(found, nullptr) << "more than one message box";
            found = qobject_cast<QMessageBox*>(widget);
        }
    }
    return found;
}

void CloseOpenFailedBox()
{
    if (QMessageBox* box = OpenFailedBox())
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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

// What xdg-open is given: one file URL whose percent-escapes decode to the name.
std::string DecodedUrl(const std::string& argument)
{
    EXPECT_EQ(argument.rfind("file://", 0), 0u) << argument;
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(argument.substr(7))).toStdString();
}

enum class TDesktop { Missing, CannotRun, Crashes, Exits0, Exits1, Exits2, Exits3, Exits4 };

class ShellLauncherTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetShellOwner(&owner_, Caption);
        platform::SetOpenBusyHook([this](bool busy) { busy_ = busy; });
    }
    void TearDown() override
    {
        platform::SetOpenBusyHook({});
        SetShellOwner(nullptr, {});
        platform::SetOpenFailedHookForTesting({});
        CloseOpenFailedBox();
    }

    std::string At(const std::string& relative) const { return (root_ / relative).string(); }
    std::string Bin() const { return At("bin"); }
    // A prefix whose system.reg registers a program for .mis files, as the
    // simulator's installer leaves it.
    std::string MakePrefix(const std::string& relative, bool registered = true) const
    {
        tmp_.Write(relative + "/system.reg", registered ? RegisteredSystemReg : "WINE REGISTRY Version 2\n");
        tmp_.Write(relative + "/drive_c/Program Files/Korvane/Mission/keep", "");
        return At(relative);
    }
    static constexpr const char* RegisteredSystemReg =
        "WINE REGISTRY Version 2\n"
        ";; All keys relative to \\\\Machine\n\n"
        "[Software\\\\Classes\\\\.mis] 1798103734\n"
        "#time=1dd9387552bed06\n"
        "@=\"Korvane.Mission\"\n\n"
        "[Software\\\\Classes\\\\Korvane.Mission\\\\shell\\\\open\\\\command] 1798103735\n"
        "#time=1dd9387553e8cae\n"
        "@=\"\\\"C:\\\\Korvane\\\\korvane.exe\\\" \\\"%1\\\"\"\n";

    // The desktop registers a program for *.mis: a MIME type by name, a
    // desktop entry whose Exec is exec, and the entry as the type's default.
    void RegisterProgram(const std::string& exec, const std::string& id = "korvane.desktop",
                         const std::string& extra = "") const
    {
        tmp_.Write("data/mime/globs2", "# glob\n50:application/x-korvane-mission:*.mis\n");
        tmp_.Write("data/applications/" + id, "[Desktop Entry]\nType=Application\nName=Korvane\nExec=" + exec +
                                                  "\nMimeType=application/x-korvane-mission;\n" + extra);
        tmp_.Write("config/mimeapps.list", "[Default Applications]\napplication/x-korvane-mission=" + id + "\n");
    }
    // The registered program: records its arguments in "korvane" and ends
    // with status.
    std::string FakeProgram(int status = 0) const
    {
        // Written aside and renamed, so a test that sees the record sees it whole.
        WriteScript("korvane", "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + At("rec/korvane.part") + "'\n/bin/mv '" +
                                   At("rec/korvane.part") + "' '" + At("rec/korvane") + "'\nexit " +
                                   std::to_string(status) + "\n");
        return At("bin/korvane");
    }

    void WriteScript(const std::string& name, const std::string& body) const
    {
        const std::string path = tmp_.Write("bin/" + name, body);
        ::chmod(path.c_str(), 0755);
    }
    // Records its arguments, each ended by a NUL, then answers as told. While
    // it is held (a while at most), it waits before answering.
    void FakeDesktop(TDesktop desktop) const
    {
        if (desktop == TDesktop::Missing)
            return;
        if (desktop == TDesktop::CannotRun) {
            WriteScript("xdg-open", "#!/nonexistent/interpreter\n");
            return;
        }
        std::string answer = "exit 0";
        switch (desktop) {
        case TDesktop::Crashes: answer = "kill -KILL $$"; break;
        case TDesktop::Exits1: answer = "exit 1"; break;
        case TDesktop::Exits2: answer = "exit 2"; break;
        case TDesktop::Exits3: answer = "exit 3"; break;
        case TDesktop::Exits4: answer = "exit 4"; break;
        default: break;
        }
        WriteScript(
            "xdg-open",
            "#!/bin/sh\n"
            "rec='" +
                At("rec") +
                "'\n"
                // Whole or not at all: a test reads the pid as soon as the file is there.
                "echo $$ > \"$rec/xdg-open.pid.part\" && /bin/mv \"$rec/xdg-open.pid.part\" \"$rec/xdg-open.pid\"\n"
                "printf '%s\\0' \"$@\" > \"$rec/xdg-open\"\n"
                "n=0; while [ -e \"$rec/hold-xdg-open\" ] && [ $n -lt 200 ]; do /bin/sleep 0.05; n=$((n+1)); done\n" +
                answer + "\n");
    }
    // Records WINEPREFIX and its arguments in "wine", waits while held, then
    // leaves "wine.done".
    void FakeWine() const
    {
        WriteScript("wine",
                    "#!/bin/sh\n"
                    "rec='" +
                        At("rec") +
                        "'\n"
                        "printf '%s\\0' \"$WINEPREFIX\" \"$@\" > \"$rec/wine\"\n"
                        "n=0; while [ -e \"$rec/hold-wine\" ] && [ $n -lt 200 ]; do /bin/sleep 0.05; n=$((n+1)); done\n"
                        ": > \"$rec/wine.done\"\n");
    }

    // Makes program wait until Release(program).
    void Hold(const std::string& program) const { tmp_.Write("rec/hold-" + program, ""); }
    void Release(const std::string& program) const { fs::remove(At("rec/hold-" + program)); }

    // Until every background xdg-open of home has answered and been handled,
    // and no Start waits for its answer any more.
    bool Settle(QObject* home) const
    {
        return QTest::qWaitFor([this, home] { return home->findChildren<QProcess*>().isEmpty() && !busy_; }, WaitMs);
    }
    std::optional<std::vector<std::string>> Recorded(const std::string& program) const
    {
        if (!fs::exists(At("rec/" + program)))
            return std::nullopt;
        return SplitAtNul(test::FileBytes(At("rec/" + program)));
    }
    // Wine runs detached: wait for it to finish writing.
    std::optional<std::vector<std::string>> WineCall() const
    {
        if (!QTest::qWaitFor([this] { return fs::exists(At("rec/wine.done")); }, WaitMs))
            return std::nullopt;
        return Recorded("wine");
    }
    void Forget() const
    {
        for (const char* name : {"xdg-open", "wine", "wine.done", "korvane"})
            fs::remove(At("rec/") + name);
    }

    test::TTempDir tmp_;
    fs::path root_{fs::canonical(tmp_.Path())};
    std::string prefix_{MakePrefix("games/prefix")};
    std::string homeWine_{MakePrefix("home/.wine")};
    std::string mission_{prefix_ + "/drive_c/Program Files/Korvane/Mission/"};
    test::TEnvVar pathEnv_{"PATH", Bin()};
    test::TEnvVar homeEnv_{"HOME", At("home")};
    test::TEnvVar prefixEnv_{"WINEPREFIX", prefix_};
    // The test's own desktop; a full desktop environment unless a test says
    // otherwise.
    test::TEnvVar dataHome_{"XDG_DATA_HOME", At("data")};
    test::TEnvVar dataDirs_{"XDG_DATA_DIRS", At("system")};
    test::TEnvVar configHome_{"XDG_CONFIG_HOME", At("config")};
    test::TEnvVar configDirs_{"XDG_CONFIG_DIRS", At("system-config")};
    test::TEnvVar desktop_{"XDG_CURRENT_DESKTOP", "GNOME"};
    test::TEnvVar kde_{"KDE_FULL_SESSION", nullptr};
    test::TEnvVar gnome_{"GNOME_DESKTOP_SESSION_ID", nullptr};
    test::TEnvVar mate_{"MATE_DESKTOP_SESSION_ID", nullptr};
    test::TEnvVar lxqt_{"LXQT_SESSION_CONFIG", nullptr};
    test::TEnvVar session_{"DESKTOP_SESSION", nullptr};
    QWidget owner_;
    bool busy_{false};
    bool made_{fs::create_directories(root_ / "bin") && fs::create_directories(root_ / "rec")};
};

// A full desktop environment gets the file through xdg-open when the desktop
// has a program for its type; each way xdg-open can answer leads on as its
// status says.
TEST_F(ShellLauncherTest, FullDesktopRoutesAfterEachAnswer)
{
    struct TCase {
        const char* what;
        TDesktop desktop;
        bool wineProgram;       // the registered program is Wine's own association
        bool expectProgram;     // the registered program ran directly
        bool expectWine;        // Wine's start in the player's prefix
        const char* expectText; // part of the message; null: no message
        bool outside{false};    // the file lies outside every prefix
    };
    const TCase cases[] = {
        {"the desktop opens it", TDesktop::Exits0, false, false, false, nullptr},
        {"Wine's association failed, outside every prefix", TDesktop::Exits4, true, false, true, nullptr, true},
        {"its opener is missing", TDesktop::Exits3, false, true, false, nullptr},
        {"no xdg-open", TDesktop::Missing, false, true, false, nullptr},
        {"an xdg-open that cannot run", TDesktop::CannotRun, false, true, false, nullptr},
        {"the program failed", TDesktop::Exits4, false, false, false, "The program Korvane could not open this file"},
        {"Wine's association failed", TDesktop::Exits4, true, false, true, nullptr},
        {"file gone", TDesktop::Exits2, false, false, false, "does not exist"},
        {"xdg-open misused", TDesktop::Exits1, false, false, false, "ended with status 1"},
        {"xdg-open killed", TDesktop::Crashes, false, false, false, "stopped unexpectedly"},
    };
    FakeWine();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        CloseOpenFailedBox();
        fs::remove(At("bin/xdg-open"));
        FakeDesktop(c.desktop);
        RegisterProgram(c.wineProgram ? "env WINEPREFIX=\"" + prefix_ + "\" wine start /ProgIDOpen Korvane.Mission %f"
                                      : FakeProgram() + " --mission %f");
        const std::string file = c.outside ? At("plain/a b.mis") : mission_ + "a b.mis";
        tmp_.Write(file.substr(root_.string().size() + 1), "x");

        OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT);
        ASSERT_TRUE(Settle(&owner_));
        if (c.desktop != TDesktop::Missing && c.desktop != TDesktop::CannotRun) {
            ASSERT_TRUE(Recorded("xdg-open")) << "the desktop is asked first";
            EXPECT_EQ(DecodedUrl(Recorded("xdg-open")->front()), file);
        }
        if (c.expectProgram) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(At("rec/korvane")); }, WaitMs));
            EXPECT_EQ(*Recorded("korvane"), (std::vector<std::string>{"--mission", file}));
            ASSERT_TRUE(Settle(&owner_));
        }
        if (c.expectWine) {
            const auto call = WineCall();
            ASSERT_TRUE(call);
            EXPECT_EQ(*call, (std::vector<std::string>{prefix_, "start", "/unix", file}));
        } else {
            QTest::qWait(50);
            EXPECT_FALSE(Recorded("wine"));
        }
        QMessageBox* box = OpenFailedBox();
        if (!c.expectText) {
            EXPECT_EQ(box, nullptr) << box->text().toStdString();
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(Caption));
        EXPECT_TRUE(box->text().contains(QString::fromStdString(file))) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(QString::fromLatin1(c.expectText))) << box->text().toStdString();
    }
}

// Without a full desktop environment, generic xdg-open would ask "file
// --mime-type" (octet-stream for a mission) and hand the file to a browser:
// the registered program is started here instead, from its desktop entry,
// with the field codes expanded and no shell, and xdg-open is not asked.
TEST_F(ShellLauncherTest, WithoutAFullDesktopTheEntryIsStartedDirectly)
{
    desktop_.Set(nullptr);
    FakeDesktop(TDesktop::Exits0);
    FakeWine();
    RegisterProgram(FakeProgram() + " --title=%c \"quoted arg\" %u %k %i %f", "korvane.desktop", "Icon=korvane\n");
    const std::string file = mission_ + "Night's Raid & $5.mis";
    tmp_.Write(file.substr(root_.string().size() + 1), "x");
    OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(At("rec/korvane")); }, WaitMs));
    EXPECT_EQ(*Recorded("korvane"),
              (std::vector<std::string>{"--title=Korvane", "quoted arg",
                                        "file://" + root_.string() +
                                            "/games/prefix/drive_c/Program%20Files/Korvane/Mission/"
                                            "Night%27s%20Raid%20%26%20%245.mis",
                                        At("data/applications/korvane.desktop"), "--icon", "korvane", file}));
    QTest::qWait(100);
    EXPECT_FALSE(Recorded("xdg-open"));
    EXPECT_FALSE(Recorded("wine"));

    // A program that fails at once is named in the message, with its status;
    // one that is Wine's hands the file to Wine's own route.
    Forget();
    RegisterProgram(FakeProgram(3) + " %f");
    OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenFailedBox() != nullptr; }, WaitMs));
    EXPECT_TRUE(OpenFailedBox()->text().contains(QStringLiteral("The program Korvane could not open this file (it "
                                                                "ended with status 3)")))
        << OpenFailedBox()->text().toStdString();
    CloseOpenFailedBox();

    // Upstream Wine's association keeps its quotes in the desktop entry; with
    // the Exec line's quoting rules applied, the prefix reaches env without them.
    Forget();
    WriteScript("wine", "#!/bin/sh\nprintf '%s\\0' \"$WINEPREFIX\" \"$@\" > '" + At("rec/wine") + "'\n: > '" +
                            At("rec/wine.done") + "'\n");
    fs::create_symlink("/usr/bin/env", At("bin/env"));
    RegisterProgram("env WINEPREFIX=\"" + prefix_ + "\" wine start /ProgIDOpen Korvane.Mission %f");
    OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT);
    const auto call = WineCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, (std::vector<std::string>{prefix_, "start", "/ProgIDOpen", "Korvane.Mission", file}));
    QTest::qWait(100);
    EXPECT_EQ(OpenFailedBox(), nullptr);
}

// A program started from its entry that fails only after its first moments
// has shown the player whatever it had to say: no message follows.
TEST_F(ShellLauncherTest, ALateFailureOfTheStartedProgramIsItsOwn)
{
    desktop_.Set(nullptr);
    FakeWine();
    WriteScript("korvane", "#!/bin/sh\n/bin/sleep 0.6\n: > '" + At("rec/korvane") + "'\nexit 3\n");
    RegisterProgram(At("bin/korvane") + " %f");
    platform::SetDesktopAnswerTimeForTesting(200);
    OpenWithShell(mission_ + "a.mis", "", "", SW_SHOWNORMAL_CURRENT);
    const bool ended = QTest::qWaitFor([this] { return fs::exists(At("rec/korvane")); }, WaitMs);
    QTest::qWait(1200);
    platform::SetDesktopAnswerTimeForTesting(0);
    ASSERT_TRUE(ended);
    EXPECT_EQ(OpenFailedBox(), nullptr);
    EXPECT_FALSE(Recorded("wine"));
}

// Programs that can never run a mission are never chosen: a web browser, a
// handler of application/octet-stream and this program itself. The file
// then goes the Wine route.
TEST_F(ShellLauncherTest, NeverABrowserAnOctetStreamHandlerOrThisProgram)
{
    desktop_.Set(nullptr);
    FakeDesktop(TDesktop::Exits0);
    FakeWine();
    const std::string file = mission_ + "a.mis";
    tmp_.Write(file.substr(root_.string().size() + 1), "x");
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"a browser",
         [this] {
             RegisterProgram(FakeProgram() + " %u", "browser.desktop",
                             "Categories=Network;WebBrowser;\nMimeType=text/html;x-scheme-handler/http;\n");
         }},
        {"this program", [this] { RegisterProgram(FakeProgram() + " %f", "org.example.kmfm.desktop"); }},
        {"an octet-stream handler",
         [this] {
             RegisterProgram(FakeProgram() + " %f");
             fs::remove(At("data/mime/globs2"));
             tmp_.Write("config/mimeapps.list", "[Default Applications]\napplication/octet-stream=korvane.desktop\n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        fs::remove_all(At("data"));
        c.set();
        OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT);
        const auto call = WineCall();
        ASSERT_TRUE(call);
        EXPECT_EQ(*call, (std::vector<std::string>{prefix_, "start", "/unix", file}));
        EXPECT_FALSE(Recorded("korvane"));
        EXPECT_FALSE(Recorded("xdg-open"));
    }
}

// Without a program on the desktop: Wine's start in the player's own prefix,
// for a file there or outside every prefix, once that prefix's registry
// names a program for the extension; a file in another prefix never reaches
// Wine. Each refusal says why and what the player can do.
TEST_F(ShellLauncherTest, TheWineRouteAndItsRefusals)
{
    enum class TWhere { PlayersByEnv, PlayersByHome, OtherPrefix, NoPrefix };
    struct TCase {
        const char* what;
        bool wine;
        TWhere where;
        bool expectWine;
        std::vector<std::string> expectText; // parts of the message; empty: no message
    };
    const std::string bare = MakePrefix("bare/prefix", false);
    const TCase cases[] = {
        {"the player's prefix", true, TWhere::PlayersByEnv, true, {}},
        {"~/.wine", true, TWhere::PlayersByHome, true, {}},
        {"outside every prefix", true, TWhere::NoPrefix, true, {}},
        {"another prefix", true, TWhere::OtherPrefix, false, {"which is not yours", "WINEPREFIX=" + prefix_ + " kmfm"}},
        {"no wine",
         false,
         TWhere::PlayersByEnv,
         false,
         {"wine is not on the PATH", "WINEPREFIX set to the Wine prefix"}},
        {"neither", false, TWhere::NoPrefix, false, {"No program is set up to open this file", "set the simulator"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Bin());
        fs::create_directories(Bin());
        Forget();
        CloseOpenFailedBox();
        FakeDesktop(TDesktop::Exits0);
        if (c.wine)
            FakeWine();
        prefixEnv_.Set(c.where == TWhere::PlayersByEnv ? prefix_.c_str() : nullptr);
        std::string file;
        switch (c.where) {
        case TWhere::PlayersByEnv: file = mission_ + "a b.mis"; break;
        case TWhere::PlayersByHome: file = homeWine_ + "/drive_c/a b.mis"; break;
        case TWhere::OtherPrefix: file = mission_ + "a b.mis"; break;
        case TWhere::NoPrefix: file = At("plain/a b.mis"); break;
        }
        tmp_.Write(file.substr(root_.string().size() + 1), "x");

        OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT);
        ASSERT_TRUE(Settle(&owner_));
        EXPECT_FALSE(Recorded("xdg-open")) << "the desktop has no program to be asked about";
        if (c.expectWine) {
            const auto call = WineCall();
            ASSERT_TRUE(call);
            // WINEPREFIX names the prefix chosen here, also when it came from HOME.
            const std::string prefix = c.where == TWhere::PlayersByEnv ? prefix_ : homeWine_;
            EXPECT_EQ(*call, (std::vector<std::string>{prefix, "start", "/unix", file}));
        } else {
            EXPECT_FALSE(Recorded("wine"));
        }
        QMessageBox* box = OpenFailedBox();
        if (c.expectText.empty()) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(Caption));
        EXPECT_TRUE(box->text().contains(QString::fromStdString(file))) << box->text().toStdString();
        for (const std::string& part : c.expectText)
            EXPECT_TRUE(box->text().contains(QString::fromStdString(part))) << part << "\n"
                                                                            << box->text().toStdString();
    }

    // A relative WINEPREFIX, which Wine refuses, counts as unset: Wine is
    // told the prefix chosen here, ~/.wine, not the value it would refuse.
    FakeWine();
    Forget();
    CloseOpenFailedBox();
    prefixEnv_.Set("games/prefix");
    const std::string inHome = homeWine_ + "/drive_c/a b.mis";
    OpenWithShell(inHome, "", "", SW_SHOWNORMAL_CURRENT);
    const auto relative = WineCall();
    ASSERT_TRUE(relative);
    EXPECT_EQ(*relative, (std::vector<std::string>{homeWine_, "start", "/unix", inHome}));

    // A prefix that registers nothing for the extension (only user.reg, which
    // Wine's start ignores, or nothing at all), or that does not exist: one
    // message of ours instead of Wine's ten boxes.
    FakeWine();
    tmp_.Write("bare/prefix/user.reg", RegisteredSystemReg);
    for (const std::string& player : {bare, At("no/prefix")}) {
        SCOPED_TRACE(player);
        Forget();
        CloseOpenFailedBox();
        prefixEnv_.Set(player);
        const std::string file = At("plain/a b.mis");
        OpenWithShell(file, "", "", SW_SHOWNORMAL_CURRENT);
        ASSERT_NE(OpenFailedBox(), nullptr);
        const QString text = OpenFailedBox()->text();
        EXPECT_TRUE(text.contains(QString::fromStdString(player))) << text.toStdString();
        EXPECT_TRUE(text.contains(player == bare ? QStringLiteral("registry names no program")
                                                 : QStringLiteral("does not exist")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("set the simulator as the program for .mis files")))
            << text.toStdString();
        QTest::qWait(50);
        EXPECT_FALSE(Recorded("wine"));
    }
}

// A mission folder reached through a link (the README's own example) hands
// the simulator the file's real place, so it sees C:\Program Files\...
TEST_F(ShellLauncherTest, WineIsGivenTheResolvedPath)
{
    FakeWine();
    fs::create_symlink(mission_, At("home/KorvaneMissions"));
    tmp_.Write(mission_.substr(root_.string().size() + 1) + "a.mis", "x");
    OpenWithShell(At("home/KorvaneMissions/a.mis"), "", "", SW_SHOWNORMAL_CURRENT);
    const auto call = WineCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, (std::vector<std::string>{prefix_, "start", "/unix", mission_ + "a.mis"}));
}

TEST_F(ShellLauncherTest, AwkwardNamesArriveWholeOnEveryRoute)
{
    const char* names[] = {
        "with blank.mis",
        "single'quote.mis",
        "-leading-dash.mis",
        "--help.mis",
        "$(touch x).mis",
        "`touch x`.mis",
        "a;b.mis",
        "a&b.mis",
        "a:b.mis",
        "per%20cent%.mis",
        "hash#frag.mis",
        "\xc3\x84rger \xc3\xbc"
        "ber Gr\xc3\xb6\xc3\x9f"
        "e.mis",
        "\xe5\xa4\xa7\xe6\x88\xa6.mis",
        "Man\xf6ver \xe9t\xe9.mis", // Latin-1: Wine opens it
    };
    FakeWine();
    for (const bool registered : {true, false}) {
        if (registered) {
            FakeDesktop(TDesktop::Exits0);
            RegisterProgram(FakeProgram() + " %f");
        } else {
            fs::remove_all(At("data"));
            fs::remove(At("config/mimeapps.list"));
        }
        for (const char* name : names) {
            SCOPED_TRACE(name);
            Forget();
            const std::string path = mission_ + name;
            OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
            ASSERT_TRUE(Settle(&owner_));
            if (registered) {
                const auto desktopCall = Recorded("xdg-open");
                ASSERT_TRUE(desktopCall);
                ASSERT_EQ(desktopCall->size(), 1u);
                EXPECT_EQ(DecodedUrl(desktopCall->front()), path);
            } else {
                const auto call = WineCall();
                ASSERT_TRUE(call);
                EXPECT_EQ(*call, (std::vector<std::string>{prefix_, "start", "/unix", path}));
            }
        }
    }
    EXPECT_EQ(OpenFailedBox(), nullptr);
}

// Names Windows cannot hold, in the file or one of its folders (measured with
// Wine 8: Wine's start refuses them with one error box after another): our
// one message says so and Wine is not started.
TEST_F(ShellLauncherTest, NamesWineCannotOpenAreRefusedWithTheReason)
{
    FakeWine();
    const char* names[] = {"double\"quote.mis", "what?.mis",  "star*.mis",       "a|b.mis",
                           "a<b.mis",           "a>b.mis",    "back\\slash.mis", "tab\there.mis",
                           "line\nbreak.mis",   "dot./a.mis", "blank /a.mis"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Forget();
        CloseOpenFailedBox();
        const std::string path = mission_ + name;
        OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
        ASSERT_NE(OpenFailedBox(), nullptr);
        const QString text = OpenFailedBox()->text();
        EXPECT_TRUE(text.contains(QStringLiteral("Windows does not allow its name"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Rename the file"))) << text.toStdString();
        QTest::qWait(20);
        EXPECT_FALSE(Recorded("wine"));
    }
}

TEST_F(ShellLauncherTest, RelativeAndLongPathsArriveWhole)
{
    FakeWine();
    const fs::path before = fs::current_path();
    fs::current_path(mission_);
    OpenWithShell("sub/a.mis", "", "", SW_SHOWNORMAL_CURRENT);
    fs::current_path(before);
    ASSERT_TRUE(WineCall());
    EXPECT_EQ(WineCall()->back(), mission_ + "sub/a.mis");

    Forget();
    std::string path = mission_;
    path += std::string(300 - path.size() - std::string{"/mission 1.mis"}.size(), 'd') + "/mission 1.mis";
    ASSERT_EQ(path.size(), 300u);
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(WineCall());
    EXPECT_EQ(WineCall()->back(), path);
}

// The window keeps working while xdg-open decides, and while the program
// that Wine starts runs. While the desktop has not answered, a second Start
// of the same file starts nothing more and the busy look shows; another file
// starts on its own.
TEST_F(ShellLauncherTest, NothingWaitsAndAStartWaitingForItsAnswerIsNotRepeated)
{
    FakeDesktop(TDesktop::Exits0);
    FakeWine();
    RegisterProgram(FakeProgram() + " %f");
    std::vector<bool> busy;
    platform::SetOpenBusyHook([this, &busy](bool b) {
        busy.push_back(b);
        busy_ = b;
    });
    Hold("xdg-open");
    const std::string path = mission_ + "a.mis";
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(owner_.findChildren<QProcess*>().size(), 1u) << "one xdg-open for the file";
    EXPECT_EQ(busy, std::vector<bool>{true});
    OpenWithShell(mission_ + "b.mis", "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(owner_.findChildren<QProcess*>().size(), 2u) << "another file is another Start";
    Release("xdg-open");
    ASSERT_TRUE(Settle(&owner_));
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    // Answered: the same file may be started again.
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(owner_.findChildren<QProcess*>().size(), 1u);
    ASSERT_TRUE(Settle(&owner_));

    // The window's Start button shows the wait as a busy cursor.
    QWidget button;
    SetShellBusyWidget(&button);
    Hold("xdg-open");
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(button.cursor().shape(), Qt::BusyCursor);
    Release("xdg-open");
    ASSERT_TRUE(QTest::qWaitFor([&button] { return button.cursor().shape() != Qt::BusyCursor; }, WaitMs))
        << button.cursor().shape() << " " << button.testAttribute(Qt::WA_SetCursor);
    SetShellBusyWidget(nullptr);
    platform::SetOpenBusyHook([this, &busy](bool b) {
        busy.push_back(b);
        busy_ = b;
    });
    ASSERT_TRUE(Settle(&owner_));

    // A desktop that does not answer holds the file back only for the time
    // its answer counts.
    platform::SetDesktopAnswerTimeForTesting(300);
    Hold("xdg-open");
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    QTest::qWait(500);
    EXPECT_EQ(busy.back(), false);
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(owner_.findChildren<QProcess*>().size(), 2u);
    platform::SetDesktopAnswerTimeForTesting(0);
    Release("xdg-open");
    ASSERT_TRUE(Settle(&owner_));

    // Wine is left running: it only ends once released.
    fs::remove_all(At("data"));
    Forget();
    Hold("wine");
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(At("rec/wine")); }, WaitMs));
    EXPECT_FALSE(fs::exists(At("rec/wine.done")));
    Release("wine");
    EXPECT_TRUE(WineCall());
    EXPECT_EQ(OpenFailedBox(), nullptr);
}

// Without a full desktop xdg-open runs the program it found and, once that
// program ends with an error, says 4 too: that late answer is the program's,
// so the file is not opened a second time and no message follows it.
TEST_F(ShellLauncherTest, ALateAnswerOfTheDesktopIsTheStartedProgramsOwn)
{
    platform::SetDesktopAnswerTimeForTesting(300);
    FakeDesktop(TDesktop::Exits4);
    FakeWine();
    RegisterProgram("env WINEPREFIX=\"" + prefix_ + "\" wine start /ProgIDOpen Korvane.Mission %f");
    Hold("xdg-open");
    OpenWithShell(mission_ + "a.mis", "", "", SW_SHOWNORMAL_CURRENT);
    QTest::qWait(600);
    Release("xdg-open");
    const bool settled = Settle(&owner_);
    platform::SetDesktopAnswerTimeForTesting(0);
    ASSERT_TRUE(settled);
    QTest::qWait(200);
    EXPECT_FALSE(Recorded("wine"));
    EXPECT_EQ(OpenFailedBox(), nullptr);
}

// A window that goes away ends the xdg-open still deciding for it, and waits
// for nothing else: no process is left behind and no message comes later.
TEST_F(ShellLauncherTest, OwnerGoneWhileTheDesktopDecides)
{
    FakeDesktop(TDesktop::Exits4);
    FakeWine();
    RegisterProgram("wine start /ProgIDOpen Korvane.Mission %f");
    Hold("xdg-open");
    auto owner = std::make_unique<QWidget>();
    SetShellOwner(owner.get(), Caption);
    OpenWithShell(mission_ + "a.mis", "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(At("rec/xdg-open.pid")); }, WaitMs));
    const pid_t pid = std::stoi(test::FileBytes(At("rec/xdg-open.pid")));
    owner.reset();
    EXPECT_NE(::kill(pid, 0), 0) << "xdg-open ended and reaped";
    QTest::qWait(50);
    EXPECT_EQ(OpenFailedBox(), nullptr);
    EXPECT_FALSE(Recorded("wine"));
}

TEST_F(ShellLauncherTest, MessageDoesNotBlockAndIsReused)
{
    owner_.show();
    const std::string path = At("plain/gone.mis");
    // Returning here at all shows that no dialog loop ran.
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    QMessageBox* box = OpenFailedBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(box->parentWidget(), &owner_);
    EXPECT_TRUE(owner_.isEnabled());

    // A second failure while the box is up reuses it for the new file.
    const std::string other = At("plain/other.mis");
    OpenWithShell(other, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(OpenFailedBox(), box);
    EXPECT_TRUE(box->text().contains(QString::fromStdString(other)));

    CloseOpenFailedBox();
    EXPECT_EQ(OpenFailedBox(), nullptr) << "a closed box is released";
}

TEST_F(ShellLauncherTest, WithoutAWindowTheApplicationHoldsTheOpener)
{
    FakeDesktop(TDesktop::Exits4);
    RegisterProgram(FakeProgram() + " %f");
    {
        QWidget owner;
        SetShellOwner(&owner, Caption);
    }
    OpenWithShell(At("plain/x.mis"), "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(Settle(QCoreApplication::instance()));
    QMessageBox* box = OpenFailedBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), nullptr);
}

TEST_F(ShellLauncherTest, TheHookTakesThePlaceOfTheMessageAndTheDesktopOpenerIsTheRealOpening)
{
    std::vector<std::string> failed;
    platform::SetOpenFailedHookForTesting([&failed](const std::string& name) { failed.push_back(name); });
    const std::string path = At("plain/x y.mis");
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(failed, std::vector<std::string>{path});
    EXPECT_EQ(OpenFailedBox(), nullptr);

    // The window's opener reaches the same opening with the whole path.
    DesktopShellOpener().Open(path);
    EXPECT_EQ(failed, (std::vector<std::string>{path, path}));
    EXPECT_EQ(OpenFailedBox(), nullptr);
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

} // namespace
} // namespace kmfm
