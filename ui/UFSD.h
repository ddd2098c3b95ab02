#pragma once
#include "ui/TForm.h"

namespace kmfm::ui {

class TfrmSD : public TForm {
    Q_OBJECT
public:
    explicit TfrmSD(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
