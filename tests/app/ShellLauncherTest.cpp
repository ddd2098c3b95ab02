// Handing mission files to the desktop: the whole name arrives intact, nothing
// waits, and a file nothing can open gets a message that does not block.
#include "app/ShellLauncher.h"
#include "platform/Shell.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QObject>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

namespace kmfm {
namespace {

// Stands in for the desktop's file opener.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

std::string LocalPath(const QUrl& url) { return QFile::encodeName(url.toLocalFile()).toStdString(); }

// The file's name as bytes, taken from the URL text an external opener gets.
std::string EncodedPath(const QUrl& url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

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

class ShellLauncherTest : public testing::Test {
protected:
    void SetUp() override { QDesktopServices::setUrlHandler("file", &recorder_, "open"); }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler("file");
        SetShellOwner(nullptr);
        platform::SetOpenFailedHookForTesting({});
        CloseOpenFailedBox();
    }

    test::TTempDir dir_;
    TUrlRecorder recorder_;
};

TEST_F(ShellLauncherTest, AwkwardNamesArriveWhole)
{
    const char* names[] = {
        "with blank.mis",   "double\"quote.mis", "single'quote.mis", "-leading-dash.mis", "--help",
        "$(touch x).mis",   "`touch x`.mis",     "a;b.mis",          "a&b|c>d.mis",       "back\\slash.mis",
        "per%20cent.mis",   "hash#frag.mis",     "what?.mis",        "\xc3\x84rger \xc3\xbc" "ber Gr\xc3\xb6\xc3\x9f" "e.mis",
        "\xe5\xa4\xa7\xe6\x88\xa6.trk", "star*.mis", "tab\there.mis",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        recorder_.urls.clear();
        const std::string path = dir_.Dir() + name;
        OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
        ASSERT_EQ(recorder_.urls.size(), 1u);
        const QUrl& url = recorder_.urls.front();
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(LocalPath(url), path);
        // What an external opener receives is the encoded text: it must decode
        // to the same file, not to a shortened or split name.
        EXPECT_EQ(LocalPath(QUrl::fromEncoded(url.toEncoded())), path);
        EXPECT_EQ(EncodedPath(url), path);
    }
    EXPECT_EQ(OpenFailedBox(), nullptr);
}

TEST_F(ShellLauncherTest, NameThatIsNotUtf8KeepsItsBytes)
{
    const std::string path = dir_.Dir() + "Man\xf6ver \xe9t\xe9.mis";  // Latin-1
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_EQ(recorder_.urls.size(), 1u);
    EXPECT_TRUE(recorder_.urls.front().isLocalFile());
    EXPECT_EQ(EncodedPath(recorder_.urls.front()), path);
}

TEST_F(ShellLauncherTest, RelativePathIsTakenFromTheCurrentFolder)
{
    OpenWithShell("missions/a.mis", "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_EQ(recorder_.urls.size(), 1u);
    EXPECT_EQ(LocalPath(recorder_.urls.front()), std::filesystem::current_path().string() + "/missions/a.mis");
}

TEST_F(ShellLauncherTest, LongPathArrivesWhole)
{
    std::string path = dir_.Dir();
    path += std::string(300 - path.size() - std::string{"/mission 1.mis"}.size(), 'd') + "/mission 1.mis";
    ASSERT_EQ(path.size(), 300u);
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_EQ(recorder_.urls.size(), 1u);
    EXPECT_EQ(LocalPath(recorder_.urls.front()), path);
}

TEST_F(ShellLauncherTest, EachStartIsIndependent)
{
    const std::string path = dir_.Dir() + "a.mis";
    for (int i{0}; i < 3; ++i)
        OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    ASSERT_EQ(recorder_.urls.size(), 3u);
    for (const QUrl& url : recorder_.urls)
        EXPECT_EQ(LocalPath(url), path);
}

TEST_F(ShellLauncherTest, NoOpenerShowsAMessageThatDoesNotBlock)
{
    QDesktopServices::unsetUrlHandler("file");  // the offscreen desktop opens nothing
    QWidget owner;
    owner.show();
    SetShellOwner(&owner);
    const std::string path = dir_.Dir() + "gone.mis";

    // Returning here at all shows that no dialog loop ran.
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    QMessageBox* box = OpenFailedBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_TRUE(box->text().contains(QString::fromStdString(path)));
    EXPECT_TRUE(owner.isEnabled());

    // A second failure while the box is up reuses it for the new file.
    const std::string other = dir_.Dir() + "other.mis";
    OpenWithShell(other, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(OpenFailedBox(), box);
    EXPECT_TRUE(box->text().contains(QString::fromStdString(other)));

    CloseOpenFailedBox();
    EXPECT_EQ(OpenFailedBox(), nullptr) << "a closed box is released";
}

TEST_F(ShellLauncherTest, MessageOutlivesItsOwner)
{
    QDesktopServices::unsetUrlHandler("file");
    {
        QWidget owner;
        SetShellOwner(&owner);
    }
    OpenWithShell(dir_.Dir() + "x.mis", "", "", SW_SHOWNORMAL_CURRENT);
    QMessageBox* box = OpenFailedBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), nullptr);
}

TEST_F(ShellLauncherTest, HookTakesThePlaceOfTheMessage)
{
    QDesktopServices::unsetUrlHandler("file");
    std::vector<std::string> failed;
    platform::SetOpenFailedHookForTesting([&failed](const std::string& name) { failed.push_back(name); });
    const std::string path = dir_.Dir() + "x y.mis";
    OpenWithShell(path, "", "", SW_SHOWNORMAL_CURRENT);
    EXPECT_EQ(failed, std::vector<std::string>{path});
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
        {"/games/missions", "/games/missions/a.mis"},  // edited by hand
        {"/", "/a.mis"},
        {"//", "//a.mis"},
        {"", "/a.mis"},  // an empty directory lists the root folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinMissionPath(c.dir, "a.mis"), c.expected) << c.dir;
}

} // namespace
} // namespace kmfm

#include "ShellLauncherTest.moc"
