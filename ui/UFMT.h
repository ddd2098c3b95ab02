#pragma once
// The Mission Type dialog: which mission types the mission-type filter accepts.
#include "ui/CategoryDialog.h"

namespace kmfm::ui {

class TfrmMT : public TCategoryForm {
    Q_OBJECT
public:
    explicit TfrmMT(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
