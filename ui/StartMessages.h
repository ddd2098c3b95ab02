// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Start's messages as boxes: modeless, one at a time (a later message reuses
// the box that is up), with a Copy button for a command the message gives
// and a "Simulator..." button that opens the Simulator window.
#include "app/ShellLauncher.h"

#include <QPointer>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace kmfm::ui {

// Object names: the box, and its two buttons.
inline constexpr const char* StartMessageBoxName = "msgOpenFailed";
inline constexpr const char* CopyCommandButtonName = "btnCopyCommand";
inline constexpr const char* SimulatorButtonName = "btnSimulator";

class TStartMessageBoxes final : public TStartMessageSink {
public:
    // owner: the window the boxes belong to (null: none); caption: their
    // title; openSimulator: what the "Simulator..." button does.
    TStartMessageBoxes(QWidget* owner, QString caption, std::function<void()> openSimulator);
    ~TStartMessageBoxes() override;

    void Show(const TStartMessage& message) override;

private:
    QPointer<QWidget> owner_;
    QString caption_;
    std::function<void()> openSimulator_;
    QPointer<QMessageBox> box_;
};

} // namespace kmfm::ui
