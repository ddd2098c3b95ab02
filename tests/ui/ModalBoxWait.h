// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Acts on a modal message box once it is up: the box a job asks from comes
// while the test waits for the job, so a timer looks for it there.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <functional>

namespace kmfm::test {

// Looks every 20 ms for the active modal QMessageBox named objectName and
// calls act with it, once.
inline void WhenBoxIsUp(const QString& objectName, std::function<void(QMessageBox*)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, objectName, act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != objectName)
            return;
        poll->stop();
        poll->deleteLater();
        act(box);
    });
    poll->start(20);
}

} // namespace kmfm::test
