// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The real error box, as a handler's error shows it: its caption, icon,
// button, text and modality, and the window that is active afterwards; and
// the guard, which shows an error in the sink of the handler's window.
#include "widgets/ErrorBox.h"

#include "tests/support/ErrorBoxProbe.h"
#include "tests/support/ErrorRecorder.h"
#include "widgets/TForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kmfm::ui {
namespace {

using test::InspectAndClose;
using test::TErrorRecorder;
using test::TSeenBox;

TEST(ErrorBoxTest, StopBoxWithOneOkAndTheMessageFollowedByAFullStop)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Cannot open file \"a.mis\"", "Cannot open file \"a.mis\"."},
        {"Already ends.", "Already ends.."},
        // A file name that looks like markup is still a file name.
        {"Cannot open file \"<h1>a.mis\"", "Cannot open file \"<h1>a.mis\"."},
    };
    for (const auto& c : cases) {
        TSeenBox seen;
        InspectAndClose(seen);
        Guarded(&window, [&] { throw std::runtime_error{c.message}; });
        ASSERT_TRUE(seen.shown) << c.message;
        EXPECT_EQ(seen.title.toStdString(), "Korvane Mission File Manager ");
        EXPECT_EQ(seen.text.toStdString(), c.shown);
        EXPECT_TRUE(seen.textAsItStands) << c.message;
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        EXPECT_EQ(seen.buttonCount, 1);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    }
}

TEST(ErrorBoxTest, TheWindowActiveBeforeIsActiveAgain)
{
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    QApplication::setActiveWindow(&second);
    ASSERT_EQ(QApplication::activeWindow(), &second);
    TSeenBox seen;
    InspectAndClose(seen);
    Guarded(&second, [] { throw std::runtime_error{"x"}; });
    ASSERT_TRUE(seen.shown);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &second);
}

// A window manager keeps a box above the window it belongs to; one that names
// no window can be buried by a click on the (blocked) window below it.
TEST(ErrorBoxTest, TheBoxIsATransientOfTheActiveWindow)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    TSeenBox seen;
    InspectAndClose(seen);
    Guarded(&window, [] { throw std::runtime_error{"x"}; });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.transientParent, window.windowHandle());
}

// A folder of thousands of unreadable files gives thousands of detail lines:
// the box stays on the screen with its details closed and open, opening them
// makes it taller, and OK stays where the player can press it.
TEST(ErrorBoxTest, ThousandsOfDetailLinesKeepTheBoxOnTheScreenClosedAndOpen)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("Broken%1.mis: Read beyond end of file").arg(i, 4, 10, QLatin1Char('0'));
    TSeenBox seen;
    InspectAndClose(seen);
    Guarded(ErrorBox(), [&] { throw EDetailedError{"2000 files could not be read", lines.join('\n').toStdString()}; });

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.details.count('\n'), 1999);
    EXPECT_TRUE(seen.screen.contains(seen.frame)) << seen.frame.height();
    EXPECT_TRUE(seen.screen.contains(seen.ok));
    EXPECT_TRUE(seen.screen.contains(seen.frameWithDetails)) << seen.frameWithDetails.height();
    EXPECT_GT(seen.frameWithDetails.height(), seen.frame.height());
}

// A slot that takes the signal's arguments, one that takes fewer, and a
// member function: each gets what the signal sends, and what each raises is
// shown in the sink of the receiver's window (found from a plain object in
// it, and from a widget put there after it was wired) instead of reaching Qt
// (which would end the program).
class TRecordingSlots : public QObject {
public:
    std::vector<int> chosen;
    void Choose(int index)
    {
        chosen.push_back(index);
        if (index == 1)
            throw std::runtime_error{"Drive not ready"};
    }
};

TEST(ErrorBoxTest, ConnectGuardedPassesTheArgumentsAndShowsWhatTheSlotRaisesInItsWindow)
{
    QStringList shown;
    QStringList shownElsewhere;
    TErrorRecorder recorder{shown};
    TErrorRecorder elsewhere{shownElsewhere};
    TForm window;
    window.SetErrorSink(&recorder);
    TForm other;
    other.SetErrorSink(&elsewhere);

    QComboBox combo{&other};
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    TRecordingSlots receiver;
    receiver.setParent(&window);
    ConnectGuarded(&combo, &QComboBox::activated, &receiver, &TRecordingSlots::Choose);
    auto* button = new QPushButton;
    int pressed = 0;
    ConnectGuarded(button, &QPushButton::clicked, button, [&] {
        ++pressed;
        throw std::runtime_error{"Cannot open file \"b.mis\""};
    });
    button->setParent(&window);

    emit combo.activated(0);
    emit combo.activated(1);
    button->click();
    button->click();

    EXPECT_EQ(receiver.chosen, (std::vector<int>{0, 1}));
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Drive not ready."), QStringLiteral("Cannot open file \"b.mis\"."),
                                  QStringLiteral("Cannot open file \"b.mis\".")}));
    EXPECT_TRUE(shownElsewhere.isEmpty()) << shownElsewhere.join('|').toStdString();
}

} // namespace
} // namespace kmfm::ui
