// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The Mission Class dialog: which mission classes the mission-class filter accepts.
#include "ui/CategoryDialog.h"

namespace kmfm::ui {

class TfrmMC : public TCategoryForm {
    Q_OBJECT
public:
    explicit TfrmMC(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
