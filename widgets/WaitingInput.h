// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Qt drops a click or a key on a window that waits for its dialog before any
// widget sees it. After the player has minimised the dialog on its own, the
// window manager may leave the waiting window active (icewm does): then no
// activation tells that window the player wants it, and the platform's own
// events are all there is. On X11 each press of a button (the wheel's turns
// aside), touch or key on a window, while a window of the program is modal,
// is passed on to that window's widget as an event of its own.
#include <QAbstractNativeEventFilter>
#include <QEvent>

namespace kmfm::ui {

// The event a top-level widget gets for such a press.
QEvent::Type WaitingInputEvent();

class TWaitingInputFilter final : public QAbstractNativeEventFilter {
public:
    // xinputOpcode: the X Input extension's major opcode, through which Qt
    // takes the pointer's buttons where the server has it; 0 without it.
    explicit TWaitingInputFilter(int xinputOpcode) : xinput_{xinputOpcode} {}

    // Never keeps an event from Qt.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    int xinput_;
};

// One filter for the application object, on X11 only.
void WatchWaitingInput();

} // namespace kmfm::ui
