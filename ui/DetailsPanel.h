// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The main window's details panel: the frame, the captions and the values of
// one listed file, at their places on the window.
#include "catalogue/MisStore.h"

class QFrame;
class QLabel;
class QString;
class QWidget;

namespace kmfm::ui {

class TDetailsPanel {
public:
    // Builds the panel on window, its values showing the placeholder.
    explicit TDetailsPanel(QWidget* window);

    // entry's values, each elided where it would reach past the frame.
    void Show(const TMisView& entry);
    // The not-found state: every value empty.
    void Clear();

private:
    void SetValue(QLabel* label, const QString& text);

    QFrame* Bevel1{};
    QLabel* lblFileName{};
    QLabel* lblMisName{};
    QLabel* lblSide{};
    QLabel* lblMisClass{};
    QLabel* lblWingSize{};
    QLabel* lblWeather{};
    QLabel* lblStartTime{};
    QLabel* lblFTime{};
};

} // namespace kmfm::ui
