// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/StartMessages.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

namespace kmfm::ui {

namespace {

// File names may be any bytes; the rest of a message is UTF-8.
QString Text(const std::string& bytes)
{
    return QString::fromUtf8(QByteArray::fromStdString(bytes));
}

// A button that does its job without closing the box (QMessageBox closes on
// every button it knows of).
QPushButton* KeepOpenButton(QMessageBox* box, const QString& text, const char* name)
{
    auto* button = new QPushButton{text, box};
    button->setObjectName(QString::fromLatin1(name));
    box->addButton(button, QMessageBox::ActionRole);
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    return button;
}

} // namespace

TStartMessageBoxes::TStartMessageBoxes(QWidget* owner, QString caption, std::function<void()> openSimulator)
    : owner_{owner}, caption_{std::move(caption)}, openSimulator_{std::move(openSimulator)}
{
}

TStartMessageBoxes::~TStartMessageBoxes()
{
    delete box_.data();
}

void TStartMessageBoxes::Show(const TStartMessage& message)
{
    // Without a widget application there is nothing to show a box in.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A new box each time, in place of one that is up: its buttons follow
    // the message.
    QPoint at;
    const bool wasUp = box_ && box_->isVisible();
    if (box_) {
        at = box_->pos();
        box_->hide();
        box_->deleteLater();
    }
    auto* box = new QMessageBox{owner_.data()};
    box_ = box;
    box->setObjectName(QString::fromLatin1(StartMessageBoxName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(message.Information ? QMessageBox::Information : QMessageBox::Warning);
    // Modeless and shown, not run: the player's windows keep working.
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(caption_);
    // The text names the file, whose name may look like markup.
    box->setTextFormat(Qt::PlainText);
    QString text = Text(message.Text);
    const QString command = Text(message.Command);
    // Shown on a line of its own, unless the text already gives it.
    if (!command.isEmpty() && !text.contains(command))
        text += QStringLiteral("\n\n  ") + command;
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    if (!command.isEmpty()) {
        QPushButton* copy = KeepOpenButton(box, QStringLiteral("Copy"), CopyCommandButtonName);
        copy->setToolTip(QStringLiteral("Copy the command to the clipboard"));
        QObject::connect(copy, &QPushButton::clicked, box,
                         [command] { QGuiApplication::clipboard()->setText(command); });
    }
    if (message.OfferSimulator && openSimulator_) {
        auto* simulator = new QPushButton{QStringLiteral("Simulator..."), box};
        simulator->setObjectName(QString::fromLatin1(SimulatorButtonName));
        box->addButton(simulator, QMessageBox::ActionRole);
        const auto open = openSimulator_;
        QObject::connect(simulator, &QPushButton::clicked, box, [open] { open(); });
    }
    // OK keeps the keyboard: Enter dismisses the box, as in every other.
    box->setDefaultButton(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setFocus();
    if (wasUp)
        box->move(at);
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace kmfm::ui
