// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// How a window and the dialog it opens hand over to each other: the dialog is
// a transient of its opener (so a window manager keeps it above), the opener
// takes no click while it waits but keeps its look, an activation of the
// waiting opener goes on to its dialog, and when the dialog closes the opener
// is the active window again with the keyboard where it was. The About box
// waits for nothing and nothing waits for it.
#include "tests/support/InputProbe.h"
#include "tests/ui/FormsFixture.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Filter.h"
#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "ui/UFMC.h"
#include "ui/UFMT.h"
#include "ui/UFSD.h"
#include "ui/UFTD.h"
#include "ui/UFWS.h"
#include "ui/UFilterSelection.h"
#include "ui/UMisList.h"
#include "widgets/WaitingInput.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace kmfm::test {
namespace {

class DialogHandOverTest : public TFormsFixture {
protected:
    void SetUp() override
    {
        TFormsFixture::SetUp();
        Filter = {};
        FileType = FileTypeMission;
    }

    void TearDown() override
    {
        TFormsFixture::TearDown();
        Filter = {};
        FileType = FileTypeMission;
    }

    static void Activate(QWidget* window)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
    }

    // The player presses the button with Space, the keyboard on it.
    static void Press(QWidget* window, const char* name)
    {
        QWidget* button = Find(window, name);
        ASSERT_NE(button, nullptr) << name;
        Activate(window);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
        WaitForRefresh();
    }

    // Enter on the dialog's focused OK button.
    static void EnterOn(QWidget* dialog, const char* ok)
    {
        QWidget* button = Find(dialog, ok);
        ASSERT_NE(button, nullptr) << ok;
        Activate(dialog);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        WaitForRefresh();
    }

    static void OpenFilterSetting() { Press(MisListForm(), "bbtnMisFileFilter"); }

    // Ticks the category's switch in Filter Setting and opens its dialog.
    static void OpenCategory(const char* box, const char* button)
    {
        Press(FilterSelectionForm(), box);
        Press(FilterSelectionForm(), button);
    }

    // What the window shows, as the screen would get it.
    static QImage Look(QWidget* window)
    {
        QApplication::processEvents();
        return window->grab().toImage();
    }

    static void ExpectTransientOf(QWidget* dialog, QWidget* opener)
    {
        ASSERT_TRUE(dialog->isVisible()) << dialog->objectName().toStdString();
        ASSERT_NE(dialog->windowHandle(), nullptr);
        ASSERT_NE(opener->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), opener->windowHandle())
            << dialog->objectName().toStdString() << " over " << opener->objectName().toStdString();
        // On X11 only a window of a dialog's kind tells the window manager
        // which window it belongs to.
        EXPECT_EQ(dialog->windowHandle()->type(), Qt::Dialog) << dialog->objectName().toStdString();
    }
};

// Only the main window is there at start-up: every other window is created
// when the player first opens it, and belongs to its opener from then on.
TEST_F(DialogHandOverTest, EveryDialogIsATransientOfTheWindowThatOpensIt)
{
    CreateForms(missions_ + "/");
    QWidgetList created;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<ui::TForm*>(window))
            created << window;
    EXPECT_EQ(created, QWidgetList{MisListForm()});

    OpenFilterSetting();
    ExpectTransientOf(FilterSelectionForm(), MisListForm());

    struct TCategory {
        const char* box;
        const char* button;
        QWidget* (*dialog)();
    };
    for (const TCategory& c : {TCategory{"cbWS", "btnFWS", []() -> QWidget* { return WSForm(); }},
                               TCategory{"cbMT", "btnFMT", []() -> QWidget* { return MTForm(); }},
                               TCategory{"cbSD", "btnFSD", []() -> QWidget* { return SDForm(); }},
                               TCategory{"cbTD", "btnFTD", []() -> QWidget* { return TDForm(); }},
                               TCategory{"cbMC", "btnFMC", []() -> QWidget* { return MCForm(); }}}) {
        OpenCategory(c.box, c.button);
        ExpectTransientOf(c.dialog(), FilterSelectionForm());
        c.dialog()->close();
    }
    FilterSelectionForm()->close();

    Press(MisListForm(), "bbtnCngMisDir");
    ExpectTransientOf(DirBoxForm(), MisListForm());
    DirBoxForm()->close();

    // About belongs to the whole program, not to the main window: a window
    // of the main window would be blocked with it while the main window
    // waits for Filter Setting. (On X11 it names the root window instead, the
    // whole program's group: the window manager keeps it above all of them.)
    Press(MisListForm(), "btnAbout");
    ASSERT_TRUE(AboutForm()->isVisible());
    EXPECT_EQ(AboutForm()->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(AboutForm()->windowHandle()->type(), Qt::Dialog);
}

// Every window has its system menu and close box. A window whose hints leave
// the close box out gets none under a window manager that follows the hints
// (xfwm4 does): a dialog the player could not close.
TEST_F(DialogHandOverTest, EveryWindowAsksForItsCloseBox)
{
    CreateForms(missions_ + "/");
    const std::vector<QWidget*> windows{MisListForm(), DirBoxForm(), AboutForm(), FilterSelectionForm(),
                                        WSForm(),      MTForm(),     SDForm(),    TDForm(),
                                        MCForm()};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->winId();
        const Qt::WindowFlags flags = window->windowHandle()->flags();
        // Without the customise hint the window system's default frame
        // comes with every box.
        if (flags & Qt::CustomizeWindowHint) {
            EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
            EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
            EXPECT_TRUE(flags & Qt::WindowTitleHint);
        }
    }
}

TEST_F(DialogHandOverTest, AboutStaysUsableWhileTheMainWindowWaitsForFilterSetting)
{
    CreateForms(missions_ + "/");
    Press(MisListForm(), "btnAbout");
    OpenFilterSetting();
    OpenCategory("cbWS", "btnFWS");
    ASSERT_TRUE(AboutForm()->isVisible());
    ASSERT_FALSE(TakesInput(MisListForm()));
    ASSERT_FALSE(TakesInput(FilterSelectionForm()));

    // The player's click, through the window system, on About's OK.
    QWidget* ok = Find(AboutForm(), "OKButton");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(AboutForm()->windowHandle(), Qt::LeftButton, {}, ok->mapTo(AboutForm(), ok->rect().center()));
    QApplication::processEvents();
    EXPECT_FALSE(AboutForm()->isVisible()) << "About's OK was not delivered";
    // OK shows the main window, which is still waiting: the keyboard goes on
    // to the dialog at the end of the chain.
    EXPECT_TRUE(WSForm()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == WSForm(); }, 1000))
        << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_FALSE(TakesInput(MisListForm()));
}

// A taskbar minimises a dialog on its own; a click on the window that waits
// for it brings it back with the keyboard, instead of a window that ignores
// every click.
TEST_F(DialogHandOverTest, AClickOnAWindowWaitingForAMinimisedDialogBringsTheDialogBack)
{
    struct TCase {
        const char* what;
        std::function<void()> open;
        QWidget* (*waiting)();
        QWidget* (*dialog)();
    };
    const std::vector<TCase> cases{
        {"Filter Setting", OpenFilterSetting, [] { return static_cast<QWidget*>(MisListForm()); },
         [] { return static_cast<QWidget*>(FilterSelectionForm()); }},
        {"Side",
         [] {
             OpenFilterSetting();
             OpenCategory("cbSD", "btnFSD");
         },
         [] { return static_cast<QWidget*>(FilterSelectionForm()); }, [] { return static_cast<QWidget*>(SDForm()); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForms(missions_ + "/");
        c.open();
        QWidget* dialog = c.dialog();
        dialog->showMinimized();
        // A minimised window is not the active one; the window manager
        // activates another, here one of another program.
        QWidget elsewhere;
        elsewhere.resize(40, 40);
        elsewhere.show();
        Activate(&elsewhere);
        ASSERT_TRUE(dialog->isMinimized());
        c.waiting()->windowHandle()->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 1000))
            << "active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
        EXPECT_FALSE(dialog->isMinimized());
        forms_.reset();
    }
}

// An X11 event as the server sends it (32 bytes): the code, then for a core
// event the button or key at byte 1 and the window it is reported on at byte
// 12; for an XI2 device event (GenericEvent 35) the extension's opcode at
// byte 1, the XI2 event type at byte 8, the button or key at byte 16 and the
// window at byte 24.
struct TXEvent {
    const char* what;
    std::uint8_t code;
    std::uint8_t extension;
    std::uint16_t xiType;
    std::uint8_t detail;
    bool restores;
};

std::array<unsigned char, 32> XEventBytes(const TXEvent& e, std::uint32_t window)
{
    std::array<unsigned char, 32> bytes{};
    bytes[0] = e.code;
    if (e.code == 35) {
        bytes[1] = e.extension;
        std::memcpy(&bytes[8], &e.xiType, sizeof e.xiType);
        const std::uint32_t detail = e.detail;
        std::memcpy(&bytes[16], &detail, sizeof detail);
        std::memcpy(&bytes[24], &window, sizeof window);
    } else {
        bytes[1] = e.detail;
        std::memcpy(&bytes[12], &window, sizeof window);
    }
    return bytes;
}

// icewm minimises a dialog on its own (its taskbar button) and passes the
// keyboard straight on to the window that waits for it. That is no call for
// the dialog: it stays down. Qt drops the player's click or key on the
// waiting window, so the X11 event itself brings the dialog back.
TEST_F(DialogHandOverTest, AMinimisedDialogStaysDownUntilThePlayerClicksOrTypesInTheWaitingWindow)
{
    constexpr std::uint8_t xinput = 131;
    // Buttons 4 to 7 are the wheel's turns (up, down, left, right): a scroll
    // over the waiting window is no click on it.
    const std::vector<TXEvent> events{
        {"core button press", 4, 0, 0, 1, true},
        {"key press", 2, 0, 0, 38, true},
        {"XI2 button press", 35, xinput, 4, 3, true},
        {"button release", 5, 0, 0, 1, false},
        {"XI2 motion", 35, xinput, 6, 0, false},
        {"another extension's event", 35, xinput + 1, 4, 1, false},
        {"core wheel turned down", 4, 0, 0, 5, false},
        {"XI2 wheel turned up", 35, xinput, 4, 4, false},
        {"XI2 wheel turned right", 35, xinput, 4, 7, false},
        {"XI2 button 8 (back)", 35, xinput, 4, 8, true},
        // A touch screen's tap: a client that takes XI2 touches gets no
        // button press for it. Its detail is the touch's number.
        {"XI2 touch begins", 35, xinput, 18, 5, true},
        {"XI2 touch ends", 35, xinput, 20, 5, false},
    };
    for (const TXEvent& e : events) {
        SCOPED_TRACE(e.what);
        CreateForms(missions_ + "/");
        OpenFilterSetting();
        QWidget* dialog = FilterSelectionForm();
        Activate(dialog);
        dialog->showMinimized();
        MisListForm()->windowHandle()->requestActivate();
        const bool passedOn = QTest::qWaitFor([] { return QApplication::activeWindow() == MisListForm(); }, 1000);
        ASSERT_TRUE(passedOn && dialog->isMinimized()) << "the keyboard passed on from the dialog brought it back";

        kmfm::ui::TWaitingInputFilter filter{xinput};
        auto bytes = XEventBytes(e, static_cast<std::uint32_t>(MisListForm()->winId()));
        EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", bytes.data(), nullptr));
        if (e.restores) {
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 1000))
                << "active: "
                << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
            EXPECT_FALSE(dialog->isMinimized());
        } else {
            QApplication::processEvents();
            EXPECT_TRUE(dialog->isMinimized());
            EXPECT_EQ(QApplication::activeWindow(), MisListForm());
        }
        EXPECT_FALSE(TakesInput(MisListForm()));
        forms_.reset();
    }
}

TEST_F(DialogHandOverTest, AClickThatActivatesAWaitingWindowActivatesItsDialog)
{
    CreateForms(missions_ + "/");
    OpenFilterSetting();
    OpenCategory("cbWS", "btnFWS");
    // The window manager activates the window clicked; the one waiting hands
    // the activation on, along the chain of dialogs.
    for (QWidget* waiting : {static_cast<QWidget*>(FilterSelectionForm()), static_cast<QWidget*>(MisListForm())}) {
        SCOPED_TRACE(waiting->objectName().toStdString());
        ASSERT_FALSE(TakesInput(waiting));
        waiting->windowHandle()->requestActivate();
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == WSForm(); }, 1000))
            << "active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    }
}

// About leaves the main window enabled, so Filter Setting can open beside it;
// the main window then waits for Filter Setting, not for About.
TEST_F(DialogHandOverTest, AWindowWithTwoOpenDialogsHandsTheActivationToTheOneItWaitsFor)
{
    CreateForms(missions_ + "/");
    for (const char* button : {"btnAbout", "bbtnMisFileFilter"}) {
        MisListForm()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MisListForm()));
        Press(MisListForm(), button);
        QApplication::processEvents();
    }
    ASSERT_TRUE(AboutForm()->isVisible());
    ASSERT_FALSE(TakesInput(MisListForm()));
    // Qt lists its windows in an order of its own, which differs from run to
    // run: a hand-over to the first dialog found picks About in some runs.
    MisListForm()->windowHandle()->requestActivate();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == FilterSelectionForm(); }, 1000))
        << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
}

TEST_F(DialogHandOverTest, TheWindowEnabledAgainOnCloseIsActiveWithTheKeyboardWhereItWas)
{
    struct TCase {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
        QWidget* (*opener)();
        const char* button; // the opener's button that opened the dialog
    };
    const auto main = [] { return static_cast<QWidget*>(MisListForm()); };
    const auto filter = [] { return static_cast<QWidget*>(FilterSelectionForm()); };
    const std::vector<TCase> cases{
        {"Filter Setting, Enter on OK", OpenFilterSetting, [] { EnterOn(FilterSelectionForm(), "btnOK"); }, main,
         "bbtnMisFileFilter"},
        {"Filter Setting, close box", OpenFilterSetting, [] { FilterSelectionForm()->close(); }, main,
         "bbtnMisFileFilter"},
        {"directory dialog, Enter on OK", [] { Press(MisListForm(), "bbtnCngMisDir"); },
         [] { EnterOn(DirBoxForm(), "btnOK"); }, main, "bbtnCngMisDir"},
        {"Wing Size, Enter on OK",
         [] {
             OpenFilterSetting();
             OpenCategory("cbWS", "btnFWS");
         },
         [] { EnterOn(WSForm(), "btnOK"); }, filter, "btnFWS"},
        {"Mission Type, close box",
         [] {
             OpenFilterSetting();
             OpenCategory("cbMT", "btnFMT");
         },
         [] { MTForm()->close(); }, filter, "btnFMT"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForms(missions_ + "/");
        c.open();
        QWidget* opener = c.opener();
        ASSERT_FALSE(TakesInput(opener));
        c.close();
        QApplication::processEvents();
        EXPECT_TRUE(TakesInput(opener));
        EXPECT_TRUE(QTest::qWaitFor([opener] { return QApplication::activeWindow() == opener; }, 1000))
            << "active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                             : std::string{"none"});
        EXPECT_EQ(QApplication::focusWidget(), Find(opener, c.button));
        forms_.reset();
    }
}

TEST_F(DialogHandOverTest, AWindowWaitingForItsDialogKeepsItsLook)
{
    // Takes the activation away, so "before" shows the window as it looks
    // inactive, which it is while its dialog is up.
    QWidget elsewhere;
    elsewhere.resize(40, 40);
    elsewhere.show();

    struct TCase {
        const char* what;
        const char* folder;
        std::function<void()> prepare;
        QWidget* (*window)();
        std::function<void()> openDialog;
    };
    const std::vector<TCase> cases{
        {"main window with its list", "", [] {}, [] { return static_cast<QWidget*>(MisListForm()); },
         OpenFilterSetting},
        // Start is disabled on its own there and must keep its disabled look.
        {"main window showing Not Found", "empty/", [] {}, [] { return static_cast<QWidget*>(MisListForm()); },
         [] { Press(MisListForm(), "bbtnCngMisDir"); }},
        // Four category buttons are disabled on their own, Wing Size's is not.
        {"Filter Setting", "",
         [] {
             OpenFilterSetting();
             Press(FilterSelectionForm(), "cbWS");
         },
         [] { return static_cast<QWidget*>(FilterSelectionForm()); }, [] { Press(FilterSelectionForm(), "btnFWS"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForms(missions_ + "/" + c.folder);
        c.prepare();
        QWidget* window = c.window();
        Activate(&elsewhere);
        const QImage before = Look(window);
        c.openDialog();
        ASSERT_FALSE(TakesInput(window));
        ASSERT_FALSE(window->isActiveWindow());
        const QImage during = Look(window);
        EXPECT_TRUE(during == before) << "the window looks different while its dialog is open";
        forms_.reset();
    }
}

} // namespace
} // namespace kmfm::test
