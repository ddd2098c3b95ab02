// The real error box, as a handler's error shows it: its caption, icon,
// button, text and modality, and the window that is active afterwards.
#include "widgets/ErrorBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace kmfm::ui {
namespace {

// What the box looked like while it was up.
struct TSeenBox {
    bool shown{false};
    QString title;
    QString text;
    QMessageBox::Icon icon{QMessageBox::NoIcon};
    QMessageBox::StandardButtons buttons{};
    int buttonCount{0};
    Qt::WindowModality modality{Qt::NonModal};
};

// Inspects the box once it is up, then presses its OK.
void InspectAndClose(TSeenBox& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        seen.modality = box->windowModality();
        // Takes the focus as a window manager would give it.
        QApplication::setActiveWindow(box);
        box->button(QMessageBox::Ok)->click();
    });
}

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
    };
    for (const auto& c : cases) {
        TSeenBox seen;
        InspectAndClose(seen);
        Guarded([&] { throw std::runtime_error{c.message}; });
        ASSERT_TRUE(seen.shown) << c.message;
        EXPECT_EQ(seen.title.toStdString(), "Korvane Mission File Manager ");
        EXPECT_EQ(seen.text.toStdString(), c.shown);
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
    Guarded([] { throw std::runtime_error{"x"}; });
    ASSERT_TRUE(seen.shown);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &second);
}

} // namespace
} // namespace kmfm::ui
