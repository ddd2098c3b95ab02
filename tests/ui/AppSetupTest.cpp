// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The program entry's checks: a display to show the windows on, and the
// program icon built into the program.
#include "ui/AppSetup.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kmfm::ui {
namespace {

// Sets (or removes) an environment variable for one scope.
class TEnvVar {
public:
    // An empty string sets the variable to nothing, which differs from std::nullopt, which removes
    // it. The name is kept as a pointer, so it must outlive the object, as a literal does.
    TEnvVar(const char* name, std::optional<std::string> value) : name_{name}
    {
        // Copied at once, because the setenv() below may invalidate the pointer getenv() gave.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~TEnvVar()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AppSetupTest, DisplayCheckFollowsTheEnvironment)
{
    const std::optional<std::string> none;
    // Empty variables count like absent ones. A platform named outright needs its own display:
    // "wayland" with only DISPLAY set fails, while "offscreen" needs none.
    const struct {
        std::optional<std::string> display, wayland, platform;
        bool available;
    } cases[] = {
        {none, none, none, false}, {":0", none, none, true},        {none, "wayland-0", none, true},
        {"", "", none, false},     {none, none, "offscreen", true}, {none, none, "xcb", false},
        {":1", none, "xcb", true}, {":1", none, "wayland", false},  {none, "wayland-0", "wayland-egl", true},
    };
    for (const auto& c : cases) {
        // All three are set or removed for each row, so the environment the tests run in has no
        // say.
        TEnvVar display{"DISPLAY", c.display};
        TEnvVar wayland{"WAYLAND_DISPLAY", c.wayland};
        TEnvVar platform{"QT_QPA_PLATFORM", c.platform};
        EXPECT_EQ(DisplayAvailable(), c.available)
            << c.display.value_or("-") << " " << c.wayland.value_or("-") << " " << c.platform.value_or("-");
    }
}

TEST(AppSetupTest, NoDisplayMessageIsOneLineSayingHowToRunUnderXvfb)
{
    const std::string message = NoDisplayMessage("build/bin/kmfm");
    // The first line break must be the last character. An empty message would pass too, as both
    // sides wrap to npos; the next check rules that out.
    EXPECT_EQ(message.find('\n'), message.size() - 1);
    EXPECT_NE(message.find("xvfb-run -a build/bin/kmfm"), std::string::npos) << message;
}

TEST(AppSetupTest, ProgramIconIsBuiltInAndSet)
{
    const QImage icon{QString::fromLatin1(ProgramIconResource)};
    // A resource that is not built in loads as a null image of size 0 by 0.
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// The player's style (-style, QT_STYLE_OVERRIDE, the desktop's theme) is the
// one Qt chose when the application was made: set-up keeps it.
TEST(AppSetupTest, SetUpKeepsTheStyleThePlayerChose)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // Kept as a name, since setStyle() deletes the style it replaces.
    const QString before = QApplication::style()->name();
    // Two styles, because a set-up that forced one of them would still pass with that one alone.
    for (const char* chosen : {"Windows", "Fusion"}) {
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(chosen)));
        SetUpApplication(*app);
        EXPECT_EQ(QApplication::style()->name().toLower(), QString::fromLatin1(chosen).toLower());
    }
    QApplication::setStyle(QStyleFactory::create(before));
}

} // namespace
} // namespace kmfm::ui
