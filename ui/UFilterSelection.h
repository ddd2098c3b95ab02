// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The Filter Setting dialog: the file kind, the five category switches, and a
// button per category that opens its dialog. Its OK stores the switches and
// the file kind and reports it; the main window refreshes, comes to the front,
// and then this dialog closes.
#include "catalogue/MisInfo.h"
#include "widgets/TForm.h"

#include <array>
#include <cstddef>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kmfm::ui {

class TfrmFilterSelection : public TForm {
    Q_OBJECT
public:
    explicit TfrmFilterSelection(QWidget* parent = nullptr);

    // The file kind chosen elsewhere (the command line): the radio buttons
    // show it, so that OK keeps it.
    void ShowFileKind(TFileKind kind);

    // One row per category of FilterCategories, in its order: a switch (a
    // box without caption, named cb<Key>) and a button with the category's
    // name (btnF<Key>). After each toggle by the player the button is enabled
    // exactly while its box is ticked; the button asks for the category's
    // dialog, and this dialog takes no input until that one closes.
    static constexpr std::size_t Categories = 5;

    // Switches, then file kind, then Accepted (the refresh, the main window
    // shown, this dialog closed). A refresh that raises leaves the dialog
    // open with the switches already stored.
    void btnOKClick();

    QLabel* Label3{};
    QFrame* Bevel1{};
    QRadioButton* rbtnMissionFiles{};
    QRadioButton* rbtnVideoFiles{};
    QLabel* Label1{};
    QFrame* Bevel2{};
    std::array<QCheckBox*, Categories> Switches{};
    std::array<QPushButton*, Categories> CategoryButtons{};
    QPushButton* btnOK{};

signals:
    // A category's button: its dialog (by its place in FilterCategories) is
    // wanted; this dialog waits for it.
    void CategoryRequested(int category);
    // OK, after the switches and the file kind are stored.
    void Accepted();

private:
    void AddCategory(std::size_t category, int top);
};

} // namespace kmfm::ui
