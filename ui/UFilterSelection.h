#pragma once
#include "ui/TForm.h"

namespace kmfm::ui {

class TfrmFilterSelection : public TForm {
    Q_OBJECT
public:
    explicit TfrmFilterSelection(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
