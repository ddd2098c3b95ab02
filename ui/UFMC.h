#pragma once
#include "ui/TForm.h"

namespace kmfm::ui {

class TfrmMC : public TForm {
    Q_OBJECT
public:
    explicit TfrmMC(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
