// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Renders both windows to PNG files for a person to look at.
#include "tests/ui/FormsFixture.h"

#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "ui/UMisList.h"
#include "widgets/TDirectoryListBox.h"

#include <QDir>
#include <QPixmap>

namespace kmfm::test {
namespace {

// Shows the two windows on a small made-up folder tree and saves what each one paints as a PNG in
// KMFM_SCREENSHOT_DIR. The checks cover only the picture sizes and that saving worked.
class ScreenshotTest : public TFormsFixture {};

TEST_F(ScreenshotTest, DirectoryDialogAndAboutBox)
{
    for (const char* folder : {"missions/second/Campaign 1995", "missions/second/training", "missions/second/Zulu"})
        MakeDir(folder);
    CreateForms(missions_ + "/second/");
    const QString folder = QStringLiteral(KMFM_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir{}.mkpath(folder));

    DirBoxForm()->SetDirectory(missions_ + "/second");
    DirBoxForm()->Show();
    const QPixmap dirBox = DirBoxForm()->grab();
    AboutForm()->Show();
    const QPixmap about = AboutForm()->grab();

    // A pixmap's size is in device pixels, so these numbers hold at a device pixel ratio of 1.
    EXPECT_EQ(dirBox.size(), QSize(242, 273));
    EXPECT_EQ(about.size(), QSize(294, 227));
    EXPECT_TRUE(dirBox.save(folder + QStringLiteral("/frmDirBox.png")));
    EXPECT_TRUE(about.save(folder + QStringLiteral("/AboutBox.png")));
}

} // namespace
} // namespace kmfm::test
