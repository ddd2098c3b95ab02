#include "platform/Shell.h"

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

#include <filesystem>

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

// A file URL carries every byte of the name percent-encoded, so blanks, quotes,
// a leading "-" or shell characters reach the opened program as part of one
// file name, and no shell ever parses it. The bytes are encoded as they are,
// not through a text conversion, so a name that is not valid UTF-8 (an old
// Latin-1 name, say) still names the same file.
QUrl FileUrl(const std::string& fileName)
{
    std::string absolute = fileName;
    if (absolute.empty() || absolute.front() != '/') {
        std::error_code error;
        const auto current = std::filesystem::current_path(error);
        absolute = (error ? std::string{} : current.string()) + "/" + absolute;
    }
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + QByteArray::fromStdString(absolute).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

} // namespace

void OpenDocument(QWidget* owner, const std::string& fileName)
{
    if (!QDesktopServices::openUrl(FileUrl(fileName)))
        ShowOpenFailed(owner, fileName);
}

void SetOpenFailedHookForTesting(TOpenFailedHook hook) { OpenFailedHook() = std::move(hook); }

} // namespace kmfm::platform
