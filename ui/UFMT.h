// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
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
