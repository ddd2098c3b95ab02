// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// A long addition as the player meets it, held at the disk's flush for as
// long as the test needs: the progress dialog after its delay, its Cancel,
// and a clash met after Cancel that must neither ask nor replace.
#include "tests/support/EnvVar.h"
#include "tests/support/HeldFlushes.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/AddWindowFixture.h"

#include <QProgressDialog>
#include <QPushButton>

#include <filesystem>

namespace fs = std::filesystem;

namespace kmfm::test {
namespace {

class AddProgressTest : public TAddWindowFixture {
protected:
    // Waits until the progress dialog shows; null when it does not.
    QProgressDialog* ShownProgress()
    {
        for (int waited = 0; waited < 10000; waited += 20) {
            auto* progress = Window().findChild<QProgressDialog*>(QStringLiteral("dlgAddProgress"));
            if (progress && progress->isVisible())
                return progress;
            QTest::qWait(20);
        }
        return nullptr;
    }
    static void Cancel(QProgressDialog& progress)
    {
        QPushButton* cancel = progress.findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    }
    // first, then enough new files that the first waits for its flush
    // while the later ones are read.
    QList<QUrl> FilesAfter(const std::string& first, const std::string& bytes, int more)
    {
        QList<QUrl> urls{Local(Source(first, bytes))};
        for (int i = 0; i < more; ++i) {
            const std::string name = "Next" + std::to_string(100 + i);
            urls << Local(Source(name + ".mis", MissionBytes(name)));
        }
        return urls;
    }
};

// Files written wait for the disk more than they can be read: 32 of them
// always keep a flush pending.
constexpr int ManyFiles = 32;

// A long addition shows its progress after half a second, with the window
// waiting; Cancel ends it, and what was added stays.
TEST_F(AddProgressTest, ProgressDialogAndCancel)
{
    Show();
    THeldFlushes flushes;
    ASSERT_TRUE(Drop(FilesAfter("First.mis", MissionBytes("First"), ManyFiles)));
    QProgressDialog* progress = ShownProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->labelText().startsWith(QStringLiteral("Adding missions...\nNext1")))
        << progress->labelText().toStdString();
    SaveShot(progress, "progress-dialog.png");
    EXPECT_FALSE(Window().isEnabled());
    Cancel(*progress);
    flushes.Release();
    WaitUntilDone();
    // The files waited for one flush of them all, which ended after Cancel
    // was seen: none got its name.
    EXPECT_FALSE(fs::exists(MissionDir() + "First.mis"));
    EXPECT_FALSE(fs::exists(MissionDir() + "Next131.mis"));
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].startsWith(QStringLiteral("Adding was cancelled"))) << reports_[0].toStdString();
    EXPECT_TRUE(Window().isEnabled());
}

// A clash met after Cancel, while the file waited for its flush, is
// skipped: no question, the file that was there stays, nothing goes to the
// Trash.
TEST_F(AddProgressTest, AClashMetAfterCancelNeitherAsksNorReplaces)
{
    const std::string data = MakeDir("data");
    const TEnvVar xdg{"XDG_DATA_HOME", data};
    AddMission("Same.mis", "Old");
    const std::string old = FileBytes(MissionDir() + "Same.mis");
    Show();
    int asked = 0;
    prompts_.Answer = [&](const QString&) {
        ++asked;
        return TClashReply{TClashAnswer::Replace, true};
    };
    THeldFlushes flushes;
    ASSERT_TRUE(Drop(FilesAfter("Same.mis", MissionBytes("New"), ManyFiles)));
    QProgressDialog* progress = ShownProgress();
    ASSERT_NE(progress, nullptr);
    Cancel(*progress);
    flushes.Release();
    WaitUntilDone();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(FileBytes(MissionDir() + "Same.mis"), old);
    EXPECT_FALSE(fs::exists(data + "/Trash/files/Same.mis"));
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].startsWith(QStringLiteral("Adding was cancelled"))) << reports_[0].toStdString();
}

} // namespace
} // namespace kmfm::test
