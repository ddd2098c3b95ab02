// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Renders the six filter dialogs to PNG files for a person to look at: the
// captions must be readable, uncut and aligned at the given fonts.
#include "tests/ui/FilterFixture.h"

#include <QDir>
#include <QPixmap>

namespace kmfm::test {
namespace {

class FilterDialogScreenshots : public FilterDialogTest {};

TEST_F(FilterDialogScreenshots, RenderAllSix)
{
    const QString folder = QString::fromUtf8(KMFM_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir{}.mkpath(folder));

    // The Filter Setting dialog with one category on, so both button looks show.
    FilterSelectionForm()->Show();
    Click(FilterSelectionForm(), "cbSD");
    Click(FilterSelectionForm(), "rbtnVideoFiles");

    struct TShot {
        QWidget* window;
        const char* file;
    };
    const TShot shots[] = {
        {FilterSelectionForm(), "FilterSetting.png"},
        {WSForm(), "WingSize.png"},
        {MTForm(), "MissionType.png"},
        {SDForm(), "Side.png"},
        {TDForm(), "TimeOfDay.png"},
        {MCForm(), "MissionClass.png"},
    };
    for (const TShot& shot : shots) {
        shot.window->show();
        QApplication::processEvents();
        const QPixmap image = shot.window->grab();
        EXPECT_FALSE(image.isNull()) << shot.file;
        EXPECT_TRUE(image.save(folder + "/" + shot.file)) << shot.file;
        shot.window->hide();
    }
}

} // namespace
} // namespace kmfm::test
