// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

namespace kmfm::ui {

namespace {
class TErrorBoxSink final : public TErrorSink {
public:
    void Show(const QString& text, const QString& details) override
    {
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
};
} // namespace

TErrorSink& ErrorBox()
{
    static TErrorBoxSink box;
    return box;
}

TErrorSink& ErrorSinkOf(const QObject* context)
{
    while (context && !context->isWidgetType())
        context = context->parent();
    if (context)
        if (const auto* carrier =
                dynamic_cast<const TErrorSinkCarrier*>(static_cast<const QWidget*>(context)->window()))
            if (TErrorSink* sink = carrier->CarriedErrorSink())
                return *sink;
    return ErrorBox();
}

void ShowErrorBox(TErrorSink& sink, const QString& message, const QString& details)
{
    sink.Show(message + QLatin1Char('.'), details);
}

void ShowException(TErrorSink& sink, const std::exception& error)
{
    const auto* detailed = dynamic_cast<const EDetailedError*>(&error);
    ShowErrorBox(sink, QString::fromUtf8(error.what()),
                 detailed ? QString::fromStdString(detailed->Details()) : QString{});
}

} // namespace kmfm::ui
