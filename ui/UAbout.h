// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The About box: the program's name, version and where it comes from. Shown
// without disabling the main window; Enter means OK wherever the focus is.
#include "widgets/TForm.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kmfm::ui {

class TAboutBox : public TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1{};
    QLabel* ProgramIcon{};
    QLabel* ProductName{};
    QLabel* Version{};
    QLabel* Copyright{};
    QLabel* Address{};
    QLabel* Comments{};
    QLabel* Address1{};
    QLabel* Address2{};
    QPushButton* OKButton{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

signals:
    // OK: the main window comes to the front; the box closes after it.
    void Accepted();

private:
    void OKButtonClick();
};

} // namespace kmfm::ui
