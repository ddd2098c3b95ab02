// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/ShowInFolder.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace kmfm::platform {

namespace {
constexpr int AnswerTimeoutMs = 5000;

void OpenFolder(const QString& folder)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}
} // namespace

void ShowInFolder(const std::string& path)
{
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    const QString folder = QFileInfo{file}.absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenFolder(folder);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)} << QString{};
    auto* watcher = new QDBusPendingCallWatcher{bus.asyncCall(call, AnswerTimeoutMs), QCoreApplication::instance()};
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* done) {
        if (done->isError())
            OpenFolder(folder);
        done->deleteLater();
    });
}

} // namespace kmfm::platform
