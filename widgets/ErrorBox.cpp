#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

namespace kmfm::ui {

namespace {
std::function<void(const QString&)>& Hook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}
} // namespace

void SetErrorBoxHookForTesting(std::function<void(const QString& text)> hook)
{
    Hook() = std::move(hook);
}

void ShowErrorBox(const QString& message, const QString& details)
{
    const QString text = message + QLatin1Char('.');
    if (Hook()) {
        Hook()(text);
        return;
    }
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box{QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok};
    box.setWindowModality(Qt::ApplicationModal);
    // Messages name files as they are on the disk: "<h1>x.mis" is no markup.
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setDetailedText(details);
    // Without an owner Qt names its hidden leader window, and a click on the
    // blocked window below would raise it over the box.
    if (active && active->windowHandle()) {
        box.winId();
        box.windowHandle()->setTransientParent(active->windowHandle());
    }
    box.exec();
    if (active) {
        active->raise();
        active->activateWindow();
    }
}

void ShowException(const std::exception& error)
{
    const auto* detailed = dynamic_cast<const EDetailedError*>(&error);
    ShowErrorBox(QString::fromUtf8(error.what()), detailed ? QString::fromStdString(detailed->Details()) : QString{});
}

} // namespace kmfm::ui
