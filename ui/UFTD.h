// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The Time of Day dialog: which times of day the time-of-day filter accepts.
#include "ui/CategoryDialog.h"

namespace kmfm::ui {

class TfrmTD : public TCategoryForm {
    Q_OBJECT
public:
    explicit TfrmTD(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
