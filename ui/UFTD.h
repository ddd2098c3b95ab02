#pragma once
#include "ui/TForm.h"

namespace kmfm::ui {

class TfrmTD : public TForm {
    Q_OBJECT
public:
    explicit TfrmTD(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
