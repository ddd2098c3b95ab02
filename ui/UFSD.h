// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The Side dialog: which sides the side filter accepts.
#include "ui/CategoryDialog.h"

namespace kmfm::ui {

class TfrmSD : public TCategoryForm {
    Q_OBJECT
public:
    explicit TfrmSD(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
