#pragma once
// The Mission Directory Selection dialog.
#include "ui/TForm.h"

#include <string>

namespace kmfm::ui {

class TfrmDirBox : public TForm {
    Q_OBJECT
public:
    explicit TfrmDirBox(QWidget* parent = nullptr);

    // Presets the directory list (the main window's change-directory button).
    // A folder that cannot be entered opens at the nearest enterable folder
    // above it, or the home folder.
    void SetDirectory(const std::string& path);
};

} // namespace kmfm::ui
