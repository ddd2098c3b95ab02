// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/FrameExtents.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace kmfm::ui {

namespace {
template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;
}

bool FrameIsReported(const QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    if (!window->testAttribute(Qt::WA_WState_Created))
        return false;
    // Asked once: the window is looked at on every paint.
    static const xcb_atom_t atom = [connection] {
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        const TReply<xcb_intern_atom_reply_t> reply{
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr),
            &std::free};
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }();
    if (atom == XCB_ATOM_NONE)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const TReply<xcb_get_property_reply_t> property{
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free};
    return property && property->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(property.get()) == 16;
}

} // namespace kmfm::ui
