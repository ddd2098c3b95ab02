// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm_ping_probe WINDOW SECONDS: asks the window's program, over and over
// for SECONDS, whether it is still answering (the window manager's ping,
// which a Qt program answers on its user-interface thread), and prints the
// longest and the mean wait for an answer in milliseconds:
//   pings=N longest_ms=L mean_ms=M
// A program that answers nothing for 30 s more is given up on (the longest
// wait is then what was waited). Exit status 2 on a usage or display error.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply{xcb_intern_atom_reply(c, cookie,
                                                                                                     nullptr),
                                                                               &std::free};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kmfm_ping_probe WINDOW SECONDS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::atof(argv[2]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "kmfm_ping_probe: no display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(c, "_NET_WM_PING");
    // The answer goes to the root window, to whoever listens there (Qt sends
    // it to the root's structure listeners, the desktop convention the
    // substructure's listeners: both).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    double longest = 0, total = 0;
    unsigned pings = 0;
    uint32_t serial = 1;
    while (Clock::now() < end) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols;
        event.data.data32[0] = ping;
        event.data.data32[1] = ++serial;
        event.data.data32[2] = window;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c);
        const auto sent = Clock::now();
        bool answered = false;
        while (!answered) {
            const double waited = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            if (waited > 30000)
                break;
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, 50);
            while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                    answered = answered || (m->data.data32[0] == ping && m->data.data32[1] == serial);
                }
                std::free(e);
            }
            if (xcb_connection_has_error(c)) {
                std::fprintf(stderr, "kmfm_ping_probe: the display went away\n");
                return 2;
            }
        }
        const double waited = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        longest = std::max(longest, waited);
        total += waited;
        ++pings;
        if (!answered)
            break;
        poll(nullptr, 0, 5);
    }
    std::printf("pings=%u longest_ms=%.1f mean_ms=%.2f\n", pings, longest, pings ? total / pings : 0.0);
    xcb_disconnect(c);
    return 0;
}
