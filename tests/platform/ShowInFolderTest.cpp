// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Open Containing Folder: the file manager is asked over a private session
// bus (org.freedesktop.FileManager1.ShowItems with the file's URL); when no
// file manager answers there, the folder goes to xdg-open (a recorder on a
// PATH of its own).
#include "platform/ShowInFolder.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace kmfm {
namespace {

namespace fs = std::filesystem;

// Stands in for the desktop's file manager on the bus.
class TFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList Shown;
public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        Shown += uris;
    }
};

bool WaitUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline{10000};
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

std::string Recorded(const std::string& file)
{
    return fs::exists(file) ? test::FileBytes(file) : std::string{};
}

TEST(ShowInFolder, TheFileManagerIsAskedAndWithoutOneTheFolderOpens)
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    if (!daemon.waitForStarted(5000))
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(daemon.waitForReadyRead(5000));
    const QString address = QString::fromLatin1(daemon.readLine()).trimmed();
    test::TEnvVar bus{"DBUS_SESSION_BUS_ADDRESS", address.toStdString()};

    test::TTempDir temp;
    const std::string record = temp.Dir() + "xdg-open.txt";
    const std::string opener = temp.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" + record + "'\n");
    ::chmod(opener.c_str(), 0755);
    test::TEnvVar path{"PATH", temp.Dir() + "bin:/usr/bin:/bin"};
    const std::string mission = temp.Write("Mission Folder/Night Raid #2.mis", "m");

    // Nobody owns the file manager's name: the folder goes to xdg-open.
    platform::ShowInFolder(mission);
    ASSERT_TRUE(WaitUntil([&] { return !Recorded(record).empty(); }));
    EXPECT_EQ(Recorded(record), temp.Dir() + "Mission Folder\n");

    // A file manager on the bus gets the file itself, as a URL.
    QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("file-manager"));
    ASSERT_TRUE(service.isConnected());
    TFileManager manager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    platform::ShowInFolder(mission);
    ASSERT_TRUE(WaitUntil([&] { return !manager.Shown.isEmpty(); }));
    // The URL with its blanks and "#" escaped: a "#" left bare would end the
    // path there.
    EXPECT_EQ(manager.Shown,
              QStringList{QString::fromStdString("file://" + temp.Dir() + "Mission%20Folder/Night%20Raid%20%232.mis")});
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(Recorded(record), temp.Dir() + "Mission Folder\n"); // not opened a second time

    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
    daemon.terminate();
    daemon.waitForFinished(5000);
}

} // namespace
} // namespace kmfm

#include "ShowInFolderTest.moc"
