// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/FocusHistory.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace kmfm::ui {
namespace {

QPointer<QGuiApplication> followed;
QPointer<QWindow> current;
QPointer<QWindow> previous;

} // namespace

void FollowFocus()
{
    if (!qGuiApp || followed == qGuiApp)
        return;
    followed = qGuiApp;
    current = QGuiApplication::focusWindow();
    previous = nullptr;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* window) {
        previous = current;
        current = window;
    });
}

QWindow* FocusBefore(const QWindow* now)
{
    // Asked while Qt delivers the activation the history has not seen yet,
    // or after it: either way the answer is the window before `now`.
    return current == now ? previous.data() : current.data();
}

} // namespace kmfm::ui
