#pragma once
class QApplication;

namespace kmfm::ui {

// What the program entry and the widget tests set up alike: the style, the
// default font and the program icon. The application title is ours alone
// (ApplicationTitle): Qt's display name would be appended to every caption.
void SetUpApplication(QApplication& app);

} // namespace kmfm::ui
