// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The About box with the real main window.
#include "tests/support/InputProbe.h"
#include "tests/ui/FormsFixture.h"

#include "ui/UAbout.h"
#include "ui/UMisList.h"

#include <QPushButton>
#include <QTest>

namespace kmfm::test {
namespace {

class AboutBoxTest : public TFormsFixture {
protected:
    void SetUp() override
    {
        TFormsFixture::SetUp();
        CreateForms(missions_ + "/");
    }
};

TEST_F(AboutBoxTest, OpensWithoutDisablingTheMainWindowAndWithTheFocusOnOk)
{
    Click(Find(MisListForm(), "btnAbout"));
    EXPECT_TRUE(AboutForm()->isVisible());
    EXPECT_TRUE(TakesInput(MisListForm()));
    EXPECT_EQ(AboutForm()->focusWidget(), Find(AboutForm(), "OKButton"));
    EXPECT_TRUE(Find<QPushButton>(AboutForm(), "OKButton")->isDefault());
}

TEST_F(AboutBoxTest, OkShowsTheMainWindowThenCloses)
{
    MisListForm()->hide();
    AboutForm()->Show();
    Click(Find(AboutForm(), "OKButton"));
    EXPECT_FALSE(AboutForm()->isVisible());
    EXPECT_TRUE(MisListForm()->isVisible());
}

TEST_F(AboutBoxTest, EnterMeansOkWhereverTheFocusIs)
{
    for (const char* target : {"OKButton", "ProductName", "Comments", "Panel1", ""}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            MisListForm()->hide();
            AboutForm()->Show();
            QWidget* widget = *target ? Find(AboutForm(), target) : AboutForm();
            ASSERT_NE(widget, nullptr) << target;
            QTest::keyClick(widget, key);
            EXPECT_FALSE(AboutForm()->isVisible()) << target << " " << key;
            EXPECT_TRUE(MisListForm()->isVisible()) << target << " " << key;
        }
    }
    // Escape does nothing.
    AboutForm()->Show();
    QTest::keyClick(AboutForm(), Qt::Key_Escape);
    EXPECT_TRUE(AboutForm()->isVisible());
}

} // namespace
} // namespace kmfm::test
