#include "platform/Shell.h"

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace kmfm::platform {

namespace {

TOpenFailedHook& OpenFailedHook()
{
    static TOpenFailedHook hook;
    return hook;
}

QPointer<QMessageBox>& OpenFailedBox()
{
    static QPointer<QMessageBox> box;
    return box;
}

void ShowOpenFailed(QWidget* owner, const std::string& fileName)
{
    if (const auto& hook = OpenFailedHook()) {
        hook(fileName);
        return;
    }
    // Without a widget application there is nothing to show a message in.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QPointer<QMessageBox>& box = OpenFailedBox();
    if (!box) {
        box = new QMessageBox(owner);
        box->setObjectName(OpenFailedBoxName);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setIcon(QMessageBox::Warning);
        box->setStandardButtons(QMessageBox::Ok);
        // Modeless and shown, not run: the player's windows keep working and
        // nothing waits for the box to be dismissed.
        box->setWindowModality(Qt::NonModal);
        box->setWindowTitle(QCoreApplication::applicationName());
    }
    box->setText(QStringLiteral("No program is set up to open this file:\n%1")
                     .arg(QFile::decodeName(QByteArray::fromStdString(fileName))));
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace

void OpenDocument(QWidget* owner, const std::string& fileName)
{
    // A file URL carries every byte of the name percent-encoded, so blanks,
    // quotes, a leading "-" or shell characters reach the opened program as
    // part of one file name; no shell ever parses it.
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (!QDesktopServices::openUrl(url))
        ShowOpenFailed(owner, fileName);
}

void SetOpenFailedHookForTesting(TOpenFailedHook hook) { OpenFailedHook() = std::move(hook); }

} // namespace kmfm::platform
