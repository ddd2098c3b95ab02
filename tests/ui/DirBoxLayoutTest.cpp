// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Where the controls of the directory dialog and the About box are, their
// fonts and captions, and where they first appear.
#include "tests/ui/FormsFixture.h"

#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "widgets/TDirectoryListBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>

namespace kmfm::test {
namespace {

class LayoutTest : public TFormsFixture {
protected:
    void SetUp() override
    {
        TFormsFixture::SetUp();
        CreateForms(missions_ + "/");
    }
};

struct TPlace {
    const char* name;
    QRect geometry;
    int pixelSize;
    bool bold;
    bool italic;
    const char* text;
};

void ExpectLayout(QWidget* window, QSize client, const char* caption, const std::vector<TPlace>& places)
{
    EXPECT_EQ(window->size(), client);
    EXPECT_EQ(window->minimumSize(), client);
    EXPECT_EQ(window->maximumSize(), client);
    EXPECT_EQ(window->windowTitle(), caption);
    for (const TPlace& place : places) {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(widget, nullptr) << place.name;
        if (place.geometry.width() < 0) {
            // At least as wide as laid out, and wide enough for its text.
            EXPECT_EQ(widget->pos(), place.geometry.topLeft()) << place.name;
            EXPECT_EQ(widget->height(), place.geometry.height()) << place.name;
            EXPECT_GE(widget->width(), -place.geometry.width()) << place.name;
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << place.name;
        } else if (place.geometry.width() > 0)
            EXPECT_EQ(widget->geometry(), place.geometry) << place.name;
        else
            EXPECT_EQ(widget->pos(), place.geometry.topLeft()) << place.name;
        EXPECT_EQ(widget->font().family(), "Arial") << place.name;
        EXPECT_EQ(widget->font().pixelSize(), place.pixelSize) << place.name;
        EXPECT_EQ(widget->font().bold(), place.bold) << place.name;
        EXPECT_EQ(widget->font().italic(), place.italic) << place.name;
        if (place.text) {
            const auto* label = qobject_cast<QLabel*>(widget);
            const auto* button = qobject_cast<QPushButton*>(widget);
            EXPECT_EQ(label ? label->text() : button ? button->text() : QString{}, place.text) << place.name;
        }
    }
}

TEST_F(LayoutTest, BothWindowsHaveTheirControlsInPlace)
{
    ExpectLayout(DirBoxForm(), {242, 273}, "Mission Directory Selection",
                 {{"Label1", {32, 16, -183, 18}, 16, true, true, "Select Mission Directory"},
                  {"dlbMisDir", {32, 48, 177, 145}, 12, false, false, nullptr},
                  {"dcbMisDir", {32, 200, 177, 21}, 12, false, false, nullptr},
                  {"btnOK", {88, 232, 75, 25}, 15, true, false, "OK"}});
    ExpectLayout(AboutForm(), {294, 227}, "About...",
                 {{"Panel1", {8, 8, 277, 169}, 13, true, false, nullptr},
                  {"ProgramIcon", {16, 24, 32, 32}, 13, true, false, nullptr},
                  {"ProductName", {62, 24, 0, 0}, 13, true, false, "Korvane Mission File Manager"},
                  {"Version", {70, 43, 0, 0}, 13, true, false, "Version " KMFM_VERSION},
                  {"Copyright", {8, 70, 0, 0}, 13, true, false, nullptr},
                  {"Address", {8, 88, 0, 0}, 13, true, false, nullptr},
                  {"Comments", {8, 112, 261, 16}, 11, false, false, nullptr},
                  {"Address1", {8, 128, 0, 0}, 11, false, false, nullptr},
                  {"Address2", {48, 142, 0, 0}, 11, false, false, nullptr},
                  {"OKButton", {118, 183, 64, 33}, 13, true, false, "OK"}});
    // Every text of the About box fits inside its panel.
    for (QLabel* label : AboutForm()->findChildren<QLabel*>()) {
        const QRect inPanel{label->mapTo(AboutForm(), QPoint{0, 0}), label->sizeHint()};
        EXPECT_TRUE(QRect(8, 8, 277, 169).contains(inPanel)) << label->objectName().toStdString();
    }
    // The folder list's rows are the layout's 16 pixels high.
    const auto* folders = DirBoxForm()->findChild<ui::TDirectoryListBox*>(QStringLiteral("dlbMisDir"));
    ASSERT_NE(folders, nullptr);
    ASSERT_GT(folders->count(), 0);
    EXPECT_EQ(folders->visualItemRect(folders->item(0)).height(), 16);
}

TEST_F(LayoutTest, BothWindowsAreCentredAtTheirFirstShowingOnly)
{
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    for (ui::TForm* form : {static_cast<ui::TForm*>(DirBoxForm()), static_cast<ui::TForm*>(AboutForm())}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        form->Show();
        QApplication::processEvents();
        // Whole window, frame included; the frame may tip it by a pixel or two.
        const QPoint offset = form->frameGeometry().center() - screenCentre;
        EXPECT_LE(std::abs(offset.x()), 2) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 2) << offset.y();

        form->move(form->pos() + QPoint(41, -17));
        const QPoint moved = form->pos();
        form->close();
        form->Show();
        QApplication::processEvents();
        EXPECT_EQ(form->pos(), moved);
        form->close();
    }
}

} // namespace
} // namespace kmfm::test
