// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/WaitingInput.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kmfm::ui {
namespace {

// XI2's device events (XI2proto.h): the event type, the button, and the
// window the event is reported on, all within the first 32 bytes that xcb
// leaves in place.
constexpr std::uint16_t kXIButtonPress = 4;
// A tap on a touch screen: a client that takes XI2 touches (Qt does where
// there is a touch device) gets no button press for it.
constexpr std::uint16_t kXITouchBegin = 18;
constexpr std::size_t kXIEventDetailOffset = 16;
constexpr std::size_t kXIEventWindowOffset = 24;

// Buttons 4 to 7 are the wheel's turns: the player scrolling over the
// waiting window has not asked for the dialog, and Qt drops the scroll.
bool IsWheel(std::uint32_t button)
{
    return button >= 4 && button <= 7;
}

xcb_window_t PressedWindow(const xcb_generic_event_t* event, int xinput)
{
    switch (event->response_type & ~0x80) {
    case XCB_BUTTON_PRESS: {
        const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
        return IsWheel(press->detail) ? XCB_NONE : press->event;
    }
    case XCB_KEY_PRESS: return reinterpret_cast<const xcb_key_press_event_t*>(event)->event;
    case XCB_GE_GENERIC: {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (xinput == 0 || generic->extension != xinput ||
            (generic->event_type != kXIButtonPress && generic->event_type != kXITouchBegin))
            return XCB_NONE;
        const char* bytes = reinterpret_cast<const char*>(event);
        // A touch's detail is its number, a press's its button.
        std::uint32_t button = 0;
        std::memcpy(&button, bytes + kXIEventDetailOffset, sizeof button);
        if (generic->event_type == kXIButtonPress && IsWheel(button))
            return XCB_NONE;
        xcb_window_t window = XCB_NONE;
        std::memcpy(&window, bytes + kXIEventWindowOffset, sizeof window);
        return window;
    }
    default: return XCB_NONE;
    }
}

} // namespace

QEvent::Type WaitingInputEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool TWaitingInputFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t" || !QGuiApplication::modalWindow())
        return false;
    const xcb_window_t id = PressedWindow(static_cast<const xcb_generic_event_t*>(message), xinput_);
    if (id == XCB_NONE)
        return false;
    // The window may be a native child's (the press is reported on the
    // innermost one that has its own). Posted: the filter runs inside Qt's
    // own handling of the event.
    if (QWidget* widget = QWidget::find(id))
        QCoreApplication::postEvent(widget->window(), new QEvent(WaitingInputEvent()));
    return false;
}

void WatchWaitingInput()
{
    static QPointer<QCoreApplication> watched;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || watched == qApp)
        return;
    watched = qApp;
    static constexpr char name[] = "XInputExtension";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply{
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr),
        &std::free};
    auto* filter = new TWaitingInputFilter{reply && reply->present ? reply->major_opcode : 0};
    qApp->installNativeEventFilter(filter);
    QObject::connect(qApp, &QObject::destroyed, [filter] { delete filter; });
}

} // namespace kmfm::ui
