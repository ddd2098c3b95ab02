#pragma once
#include "ui/TForm.h"

namespace kmfm::ui {

class TAboutBox : public TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
