#pragma once
#include "ui/TForm.h"

namespace kmfm::ui {

class TfrmWS : public TForm {
    Q_OBJECT
public:
    explicit TfrmWS(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
