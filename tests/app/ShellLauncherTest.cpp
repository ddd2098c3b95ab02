// Opening mission files: the desktop first, then Wine in the player's own
// prefix, then a message; the whole name arrives intact on every route and
// nothing waits. The desktop's xdg-open and Wine's wine are small scripts on
// a PATH that holds nothing else; they record what they were given.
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
    void SetUp() override { SetShellOwner(&owner_, Caption); }
    void TearDown() override
    {
        SetShellOwner(nullptr, {});
        platform::SetOpenFailedHookForTesting({});
        CloseOpenFailedBox();
    }

    std::string At(const std::string& relative) const { return (root_ / relative).string(); }
    std::string Bin() const { return At("bin"); }
    std::string MakePrefix(const std::string& relative) const
    {
        tmp_.Write(relative + "/system.reg", "WINE REGISTRY Version 2\n");
        tmp_.Write(relative + "/drive_c/Program Files/Korvane/Mission/keep", "");
        return At(relative);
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
                "echo $$ > \"$rec/xdg-open.pid\"\n"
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

    // Until every background xdg-open of home has answered and been handled.
    static bool Settle(QObject* home)
    {
        return QTest::qWaitFor([home] { return home->findChildren<QProcess*>().isEmpty(); }, WaitMs);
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
        for (const char* name : {"xdg-open", "wine", "wine.done"})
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
    QWidget owner_;
    bool made_{fs::create_directories(root_ / "bin") && fs::create_directories(root_ / "rec")};
};

// Each route runs only when the one before it cannot open the file, and a
// file in a prefix other than the player's never reaches Wine.
TEST_F(ShellLauncherTest, RouteAfterEachFailure)
{
    enum class TWhere { PlayersByEnv, PlayersByHome, OtherPrefix, NoPrefix };
    struct TCase {
        const char* what;
        TDesktop desktop;
        bool wine;
        TWhere where;
        bool expectWine;
        const char* expectText; // part of the message; null: no message
    };
    const TCase cases[] = {
        {"the desktop opens it", TDesktop::Exits0, true, TWhere::PlayersByEnv, false, nullptr},
        {"no tool on the desktop", TDesktop::Exits3, true, TWhere::PlayersByEnv, true, nullptr},
        {"the desktop's opener refused", TDesktop::Exits4, true, TWhere::PlayersByHome, true, nullptr},
        {"no xdg-open", TDesktop::Missing, true, TWhere::PlayersByEnv, true, nullptr},
        {"an xdg-open that cannot run", TDesktop::CannotRun, true, TWhere::PlayersByEnv, true, nullptr},
        {"another prefix", TDesktop::Exits3, true, TWhere::OtherPrefix, false, "which is not yours"},
        {"no prefix", TDesktop::Exits4, true, TWhere::NoPrefix, false, "No program is set up to open this file"},
        {"no wine", TDesktop::Exits3, false, TWhere::PlayersByEnv, false, "wine is not on the PATH"},
        {"neither route", TDesktop::Missing, false, TWhere::NoPrefix, false, "No program is set up"},
        {"file gone", TDesktop::Exits2, true, TWhere::PlayersByEnv, false, "does not exist"},
        {"xdg-open misused", TDesktop::Exits1, true, TWhere::PlayersByEnv, false, "ended with status 1"},
        {"xdg-open killed", TDesktop::Crashes, true, TWhere::PlayersByEnv, false, "stopped unexpectedly"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Bin());
        fs::create_directories(Bin());
        Forget();
        CloseOpenFailedBox();
        FakeDesktop(c.desktop);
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
        if (c.desktop != TDesktop::Missing && c.desktop != TDesktop::CannotRun) {
            EXPECT_TRUE(Recorded("xdg-open")) << "the desktop is asked first";
        }

        if (c.expectWine) {
            const auto call = WineCall();
            ASSERT_TRUE(call);
            const std::string prefix = c.where == TWhere::PlayersByHome ? homeWine_ : prefix_;
            EXPECT_EQ(*call, (std::vector<std::string>{prefix, "start", "/unix", file}));
        } else {
            EXPECT_FALSE(Recorded("wine"));
        }
        QMessageBox* box = OpenFailedBox();
        if (!c.expectText) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(Caption));
        EXPECT_TRUE(box->text().contains(QString::fromStdString(file))) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(QString::fromLatin1(c.expectText))) << box->text().toStdString();
    }
}

TEST_F(ShellLauncherTest, AwkwardNamesArriveWholeOnBothRoutes)
{
    const char* names[] = {
        "with blank.mis",
        "double\"quote.mis",
        "single'quote.mis",
        "-leading-dash.mis",
        "--help",
        "$(touch x).mis",
        "`touch x`.mis",
        "a;b.mis",
        "a&b|c>d.mis",
        "back\\slash.mis",
        "per%20cent%.mis",
        "hash#frag.mis",
        "what?.mis",
        "\xc3\x84rger \xc3\xbc"
        "ber Gr\xc3\xb6\xc3\x9f"
        "e.mis",
        "\xe5\xa4\xa7\xe6\x88\xa6.trk",
        "star*.mis",
        "tab\there.mis",
        "line\nbreak.mis",
    };
    FakeWine();
    for (TDesktop desktop : {TDesktop::Exits0, TDesktop::Exits3}) {
        FakeDesktop(desktop);
        for (const char* name : names) {
            SCOPED_TRACE(name);
            Forget();
            const std::string path = mission_ + name;
            OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
            ASSERT_TRUE(Settle(&owner_));
            const auto desktopCall = Recorded("xdg-open");
            ASSERT_TRUE(desktopCall);
            ASSERT_EQ(desktopCall->size(), 1u);
            EXPECT_EQ(DecodedUrl(desktopCall->front()), path);
            if (desktop == TDesktop::Exits3) {
                const auto call = WineCall();
                ASSERT_TRUE(call);
                EXPECT_EQ(*call, (std::vector<std::string>{prefix_, "start", "/unix", path}));
            }
        }
    }
    EXPECT_EQ(OpenFailedBox(), nullptr);
}

TEST_F(ShellLauncherTest, NameThatIsNotUtf8)
{
    FakeDesktop(TDesktop::Exits0);
    const std::string path = mission_ + "Man\xf6ver \xe9t\xe9.mis"; // Latin-1
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(Settle(&owner_));
    ASSERT_TRUE(Recorded("xdg-open"));
    EXPECT_EQ(DecodedUrl(Recorded("xdg-open")->front()), path) << "the URL keeps its bytes";

    // Wine takes names as UTF-8 text: this one would reach it as another name.
    FakeDesktop(TDesktop::Exits3);
    FakeWine();
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(Settle(&owner_));
    ASSERT_NE(OpenFailedBox(), nullptr);
    EXPECT_TRUE(OpenFailedBox()->text().contains(QStringLiteral("not UTF-8")));
    EXPECT_FALSE(Recorded("wine"));
}

TEST_F(ShellLauncherTest, RelativeAndLongPathsArriveWhole)
{
    FakeDesktop(TDesktop::Exits3);
    FakeWine();
    const fs::path before = fs::current_path();
    fs::current_path(mission_);
    OpenWithShell("sub/a.mis", "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(Settle(&owner_));
    fs::current_path(before);
    ASSERT_TRUE(WineCall());
    EXPECT_EQ(WineCall()->back(), mission_ + "sub/a.mis");
    EXPECT_EQ(DecodedUrl(Recorded("xdg-open")->front()), mission_ + "sub/a.mis");

    Forget();
    std::string path = mission_;
    path += std::string(300 - path.size() - std::string{"/mission 1.mis"}.size(), 'd') + "/mission 1.mis";
    ASSERT_EQ(path.size(), 300u);
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(Settle(&owner_));
    ASSERT_TRUE(WineCall());
    EXPECT_EQ(WineCall()->back(), path);
}

// The window keeps working while xdg-open decides, and while the program
// that Wine starts runs; each Start stands on its own.
TEST_F(ShellLauncherTest, NothingWaits)
{
    FakeDesktop(TDesktop::Exits0);
    FakeWine();
    Hold("xdg-open");
    const std::string path = mission_ + "a.mis";
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(owner_.findChildren<QProcess*>().size(), 2u) << "both xdg-opens still deciding";
    Release("xdg-open");
    ASSERT_TRUE(Settle(&owner_));

    // Wine is left running: it only ends once released.
    FakeDesktop(TDesktop::Exits3);
    Forget();
    Hold("wine");
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return fs::exists(At("rec/wine")) && owner_.findChildren<QProcess*>().isEmpty(); },
                        WaitMs));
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
    FakeDesktop(TDesktop::Exits3);
    FakeWine();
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

TEST_F(ShellLauncherTest, HooksTakeThePlaceOfTheMessageAndOfTheOpening)
{
    std::vector<std::string> failed;
    platform::SetOpenFailedHookForTesting([&failed](const std::string& name) { failed.push_back(name); });
    const std::string path = At("plain/x y.mis");
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(failed, std::vector<std::string>{path});
    EXPECT_EQ(OpenFailedBox(), nullptr);

    std::vector<std::string> opened;
    SetShellHookForTesting([&opened](const std::string& name) { opened.push_back(name); });
    FakeDesktop(TDesktop::Exits0);
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    SetShellHookForTesting({});
    EXPECT_EQ(opened, std::vector<std::string>{path});
    EXPECT_TRUE(owner_.findChildren<QProcess*>().isEmpty());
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
