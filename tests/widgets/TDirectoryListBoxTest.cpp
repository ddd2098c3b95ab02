// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The folder list: what it shows, how it opens folders, what it ignores and
// how it fails.
#include "platform/CompilerWarnings.h"
#include "tests/support/EnvVar.h"
#include "tests/support/ProgramFixture.h"

#include "platform/Errors.h"
#include "widgets/TDirectoryListBox.h"
#include "widgets/TForm.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;
using ui::TDirectoryListBox;

class DirListTest : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        tree_ = MakeDir("tree");
        for (const char* sub : {"tree/beta", "tree/Alpha/deep", "tree/gamma", "tree/.hidden", "tree/Beta2"})
            MakeDir(sub);
        temp_.Write("tree/afile.mis", "x");
        fs::create_directory_symlink(tree_ + "/gamma", tree_ + "/linked");
        window_.SetErrorSink(&errorRecorder_);
        list_ = new TDirectoryListBox{&window_};
        window_.resize(300, 300);
        window_.show();
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < list_->count(); ++i)
            rows << list_->item(i)->text();
        return rows;
    }

    int RowOf(const QString& text) const
    {
        const auto found = list_->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? -1 : list_->row(found.front());
    }

    QPoint Centre(int row) const { return list_->visualItemRect(list_->item(row)).center(); }

    void DoubleClick(int row) const
    {
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, Centre(row));
        QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, Centre(row));
        QTest::mouseRelease(list_->viewport(), Qt::LeftButton, {}, Centre(row));
    }

    // The rows expected above the sub-folders: the root, each folder on the way, the folder.
    static QStringList PathRows(const std::string& folder)
    {
        QStringList rows{QStringLiteral("/")};
        for (const auto& part : fs::path{folder}.relative_path())
            rows << QString::fromStdString(part.string());
        return rows;
    }

    // A window as the program's are: its errors are recorded.
    ui::TForm window_{};
    TDirectoryListBox* list_{};
    std::string tree_{};
};

TEST_F(DirListTest, StartsAtTheWorkingDirectory)
{
    EXPECT_EQ(list_->Directory(), WorkingDirectory());
}

TEST_F(DirListTest, ShowsThePathThenVisibleSubFoldersInNameOrder)
{
    list_->SetDirectory(tree_);
    EXPECT_EQ(list_->Directory(), tree_);
    EXPECT_EQ(WorkingDirectory(), tree_);

    // No file, no hidden folder; letter case does not decide the order; a link to a folder is a folder.
    const QStringList expected = PathRows(tree_) + QStringList{"Alpha", "beta", "Beta2", "gamma", "linked"};
    EXPECT_EQ(Rows(), expected);
    // The current folder is the highlighted entry.
    EXPECT_EQ(list_->currentRow(), PathRows(tree_).size() - 1);
    EXPECT_EQ(list_->ItemFolder(list_->currentRow()), tree_);
    EXPECT_EQ(list_->ItemFolder(0), "/");
    EXPECT_EQ(list_->ItemFolder(RowOf("beta")), tree_ + "/beta");
    for (int i = 0; i < list_->count(); ++i)
        EXPECT_EQ(list_->visualItemRect(list_->item(i)).height(), 16) << i; // the layout's row height
}

TEST_F(DirListTest, DoubleClickOpensASubFolderAndAFolderOnThePath)
{
    list_->SetDirectory(tree_);
    DoubleClick(RowOf("Alpha"));
    EXPECT_EQ(list_->Directory(), tree_ + "/Alpha");
    EXPECT_EQ(WorkingDirectory(), tree_ + "/Alpha");
    EXPECT_EQ(Rows(), PathRows(tree_ + "/Alpha") + QStringList{"deep"});

    // Up again through the entry for the temporary folder itself.
    DoubleClick(PathRows(Root()).size() - 1);
    EXPECT_EQ(list_->Directory(), Root());
    EXPECT_EQ(WorkingDirectory(), Root());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(DirListTest, EnterOpensTheHighlightedEntryAndAClickOnlyHighlights)
{
    list_->SetDirectory(tree_);
    QSignalSpy moves{list_, &TDirectoryListBox::DirectoryChanged};
    const int beta = RowOf("beta");
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, Centre(beta));
    EXPECT_EQ(list_->currentRow(), beta);
    EXPECT_EQ(list_->Directory(), tree_);
    EXPECT_EQ(WorkingDirectory(), tree_);
    EXPECT_EQ(moves.count(), 0);

    // Keys move the highlight; Enter opens what is highlighted.
    QTest::keyClick(list_, Qt::Key_Down);
    EXPECT_EQ(list_->Directory(), tree_);
    QTest::keyClick(list_, Qt::Key_Return);
    EXPECT_EQ(list_->Directory(), tree_ + "/Beta2");
    EXPECT_EQ(moves.count(), 1);

    list_->setCurrentRow(0);
    QTest::keyClick(list_, Qt::Key_Enter);
    EXPECT_EQ(list_->Directory(), "/");
    EXPECT_EQ(WorkingDirectory(), "/");
}

TEST_F(DirListTest, TheRootIsReportedWithItsSeparatorOnly)
{
    list_->SetDirectory("/");
    EXPECT_EQ(list_->Directory(), "/");
    EXPECT_EQ(list_->currentRow(), 0);
    EXPECT_EQ(list_->item(0)->text(), "/");
    // The root's sub-folders are "/name", never "//name".
    ASSERT_GT(list_->count(), 1);
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    for (int row = 1; row < list_->count(); ++row)
        EXPECT_EQ(list_->ItemFolder(row), "/" + list_->item(row)->text().toStdString());
    KMFM_GCC12_FALSE_RESTRICT_END
    list_->SetDirectory(list_->ItemFolder(1));
    EXPECT_EQ(list_->Directory(), "/" + list_->item(1)->text().toStdString());
    list_->SetDirectory("//");
    EXPECT_EQ(list_->Directory(), "/");
}

TEST_F(DirListTest, IgnoresEmptyTheCurrentFolderAndAFinalSeparator)
{
    list_->SetDirectory(tree_);
    QSignalSpy moves{list_, &TDirectoryListBox::DirectoryChanged};
    struct Case {
        std::string path;
        std::string expected;
        int moves;
    };
    const Case cases[] = {
        {"", tree_, 0},
        {tree_, tree_, 0},
        {tree_ + "/", tree_, 0},
        {tree_ + "/beta/", tree_ + "/beta", 1},
        {tree_ + "/beta/../gamma/.", tree_ + "/gamma", 2},
        {"../Alpha", tree_ + "/Alpha", 3}, // relative to the working directory, the list's folder
    };
    for (const Case& c : cases) {
        list_->SetDirectory(c.path);
        EXPECT_EQ(list_->Directory(), c.expected) << c.path;
        EXPECT_EQ(WorkingDirectory(), c.expected) << c.path;
        EXPECT_EQ(moves.count(), c.moves) << c.path;
    }
}

TEST_F(DirListTest, AFolderThatCannotBeEnteredRaisesAndTheListStays)
{
    list_->SetDirectory(tree_);
    const QStringList before = Rows();
    temp_.Write("tree/plain", "not a folder");
    for (const std::string& bad : {tree_ + "/missing", tree_ + "/plain", tree_ + "/missing/deeper"}) {
        try {
            list_->SetDirectory(bad);
            ADD_FAILURE() << bad << " was entered";
        } catch (const platform::EInOutError& error) {
            EXPECT_EQ(error.FileName(), bad);
            EXPECT_EQ(error.ErrorCode(), platform::EInOutError::PathNotFound) << bad;
        }
        EXPECT_EQ(list_->Directory(), tree_);
        EXPECT_EQ(WorkingDirectory(), tree_);
        EXPECT_EQ(Rows(), before);
    }
}

TEST_F(DirListTest, OpeningARemovedFolderShowsTheErrorAndKeepsTheList)
{
    list_->SetDirectory(tree_);
    const QStringList before = Rows();
    const int beta = RowOf("beta");
    fs::remove(tree_ + "/beta");

    DoubleClick(beta);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.front().toStdString(), tree_ + "/beta: Path not found.");
    EXPECT_EQ(list_->Directory(), tree_);
    EXPECT_EQ(WorkingDirectory(), tree_);
    EXPECT_EQ(Rows(), before);

    // Enter on the same entry fails the same way.
    list_->setCurrentRow(beta);
    QTest::keyClick(list_, Qt::Key_Return);
    EXPECT_EQ(errors_.size(), 2);
    EXPECT_EQ(list_->Directory(), tree_);
}

TEST_F(DirListTest, RescanShowsFoldersMadeSinceAndFailsWhenTheFolderIsGone)
{
    list_->SetDirectory(tree_ + "/gamma");
    EXPECT_EQ(list_->count(), PathRows(tree_ + "/gamma").size());
    MakeDir("tree/gamma/new");
    list_->Rescan();
    EXPECT_EQ(Rows().last(), "new");

    fs::current_path(Root());
    fs::remove_all(tree_ + "/gamma");
    EXPECT_THROW(list_->Rescan(), platform::EInOutError);
    EXPECT_EQ(list_->Directory(), tree_ + "/gamma");
    EXPECT_EQ(WorkingDirectory(), Root());
}

// The folder is listed on a thread of its own: the event loop keeps running
// meanwhile (a timer set before the move fires before the move returns), and
// the list and its errors are as they would be otherwise.
TEST_F(DirListTest, ListingAFolderLeavesTheEventLoopRunning)
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    list_->SetDirectory(tree_);
    EXPECT_TRUE(fired);
    EXPECT_EQ(list_->Directory(), tree_);
    EXPECT_NE(RowOf(QStringLiteral("gamma")), -1);
    EXPECT_THROW(list_->SetDirectory(tree_ + "/missing"), platform::Exception);
    EXPECT_EQ(list_->Directory(), tree_);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each entry is drawn one step further in than the entry above it on the
// path, the sub-folders one step further than the current folder: the same
// step at every level. Three folders of one name show it without any other
// difference between the rows.
TEST_F(DirListTest, EachLevelIsIndentedOneEqualStepFurther)
{
    MakeDir("tree/same/same/same");
    list_->SetDirectory(tree_ + "/same/same");
    const int current = list_->currentRow();
    ASSERT_EQ(list_->item(current + 1)->text(), "same");
    QStyleOptionViewItem option;
    option.initFrom(list_);
    const auto width = [&](int row) {
        return list_->itemDelegate()->sizeHint(option, list_->model()->index(row, 0)).width();
    };
    const auto iconLeft = [&](int row) {
        const QImage image = list_->viewport()->grab().toImage();
        const QRect rect = list_->visualItemRect(list_->item(row));
        const QRgb background = image.pixel(rect.right() - 1, rect.center().y());
        for (int x = rect.left(); x < rect.right(); ++x)
            if (image.pixel(x, rect.center().y()) != background)
                return x;
        return -1;
    };
    list_->setCurrentRow(-1);
    const int step = width(current) - width(current - 1);
    EXPECT_GT(step, 0);
    EXPECT_EQ(width(current + 1) - width(current), step);
    EXPECT_EQ(iconLeft(current) - iconLeft(current - 1), step);
    EXPECT_EQ(iconLeft(current + 1) - iconLeft(current), step);
    // The folder below the root is one step in from the root.
    EXPECT_EQ(iconLeft(1) - iconLeft(0), step);
}

// A list made while the working directory is gone (removed under the
// program) starts in the home folder, and without a home at the root.
TEST_F(DirListTest, WithoutAWorkingDirectoryTheListStartsAtHome)
{
    const std::string home = MakeDir("home");
    const std::string doomed = MakeDir("doomed");
    const fs::path saved = fs::current_path();
    fs::current_path(doomed);
    fs::remove(doomed);
    std::string fromHome;
    std::string fromRoot;
    {
        const TEnvVar homeEnv{"HOME", home};
        fromHome = TDirectoryListBox{&window_}.Directory();
        homeEnv.Set(Root() + "/no-such-home");
        fs::current_path(MakeDir("doomed2"));
        fs::remove(Root() + "/doomed2");
        fromRoot = TDirectoryListBox{&window_}.Directory();
    }
    fs::current_path(saved);
    EXPECT_EQ(fromHome, home);
    EXPECT_EQ(fromRoot, "/");
}

// A folder that can be entered but not listed (here: no descriptor is left
// to list it with) fails, and the working directory is put back where it was.
TEST_F(DirListTest, AFailedListingPutsTheWorkingDirectoryBack)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks need descriptors and misreport without them.
    GTEST_SKIP() << "not under the sanitizers";
#endif
    list_->SetDirectory(tree_);
    const QStringList before = Rows();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> fillers;
    rlimit low{saved};
    low.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    bool raised = false;
    try {
        list_->SetDirectory(tree_ + "/beta");
    } catch (const platform::EInOutError& error) {
        raised = error.ErrorCode() == platform::EInOutError::TooManyOpenFiles;
    } catch (...) {
    }
    const std::string working = WorkingDirectory();
    for (const int fd : fillers)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_TRUE(raised);
    EXPECT_EQ(working, tree_);
    EXPECT_EQ(list_->Directory(), tree_);
    EXPECT_EQ(Rows(), before);
}

} // namespace
} // namespace kmfm::test
