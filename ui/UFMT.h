#pragma once
#include "ui/TForm.h"

namespace kmfm::ui {

class TfrmMT : public TForm {
    Q_OBJECT
public:
    explicit TfrmMT(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
