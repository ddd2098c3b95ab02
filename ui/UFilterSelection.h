#pragma once
// The Filter Setting dialog: the file kind, the five category switches, and a
// button per category that opens its dialog. Its OK stores the switches and
// the file kind and reports it; the main window refreshes, comes to the front,
// and then this dialog closes.
#include "widgets/TForm.h"

#include <string_view>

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

    // After each toggle by the player: the category's button is enabled
    // exactly while its box is ticked.
    void cbWSClick();
    void cbMTClick();
    void cbSDClick();
    void cbTDClick();
    void cbMCClick();

    // This dialog takes no input until the category dialog closes.
    void btnFWSClick();
    void btnFMTClick();
    void btnFSDClick();
    void btnFTDClick();
    void btnFMCClick();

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
    QCheckBox* cbWS{};
    QPushButton* btnFWS{};
    QCheckBox* cbMT{};
    QPushButton* btnFMT{};
    QCheckBox* cbSD{};
    QPushButton* btnFSD{};
    QCheckBox* cbTD{};
    QPushButton* btnFTD{};
    QCheckBox* cbMC{};
    QPushButton* btnFMC{};
    QPushButton* btnOK{};

signals:
    // A category's button: its dialog (by its place in FilterCategories) is
    // wanted; this dialog waits for it.
    void CategoryRequested(int category);
    // OK, after the switches and the file kind are stored.
    void Accepted();

private:
    // A category's switch (a box without caption) and its button, one row.
    void AddCategory(QCheckBox*& box, const char* boxName, QPushButton*& button, const char* buttonName,
                     std::string_view caption, int top);
    void OpenCategory(int category);
};

} // namespace kmfm::ui
