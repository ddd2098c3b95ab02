// The About box with the real main window.
#include "tests/support/InputProbe.h"
#include "tests/ui/FormsFixture.h"

#include "ui/UAbout.h"
#include "ui/UMisList.h"

#include <QPushButton>
#include <QTest>

namespace kmfm::test {
namespace {

using ui::AboutBox;
using ui::frmMisList;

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
    Click(Find(frmMisList, "btnAbout"));
    EXPECT_TRUE(AboutBox->isVisible());
    EXPECT_TRUE(TakesInput(frmMisList));
    EXPECT_EQ(AboutBox->focusWidget(), Find(AboutBox, "OKButton"));
    EXPECT_TRUE(Find<QPushButton>(AboutBox, "OKButton")->isDefault());
}

TEST_F(AboutBoxTest, OkShowsTheMainWindowThenCloses)
{
    frmMisList->hide();
    AboutBox->Show();
    Click(Find(AboutBox, "OKButton"));
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_TRUE(frmMisList->isVisible());
}

TEST_F(AboutBoxTest, EnterMeansOkWhereverTheFocusIs)
{
    for (const char* target : {"OKButton", "ProductName", "Comments", "Panel1", ""}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            frmMisList->hide();
            AboutBox->Show();
            QWidget* widget = *target ? Find(AboutBox, target) : AboutBox;
            ASSERT_NE(widget, nullptr) << target;
            QTest::keyClick(widget, key);
            EXPECT_FALSE(AboutBox->isVisible()) << target << " " << key;
            EXPECT_TRUE(frmMisList->isVisible()) << target << " " << key;
        }
    }
    // Escape does nothing.
    AboutBox->Show();
    QTest::keyClick(AboutBox, Qt::Key_Escape);
    EXPECT_TRUE(AboutBox->isVisible());
}

} // namespace
} // namespace kmfm::test
