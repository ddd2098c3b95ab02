#pragma once
// A push button that keeps its normal look while its window waits for a
// dialog: the style draws a disabled button's frame paler, which only a
// button disabled on its own should show.
#include <QPushButton>

namespace kmfm::ui {

class TButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kmfm::ui
