// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The Wing Size dialog: which wing sizes the wing-size filter accepts.
#include "ui/CategoryDialog.h"

namespace kmfm::ui {

class TfrmWS : public TCategoryForm {
    Q_OBJECT
public:
    explicit TfrmWS(QWidget* parent = nullptr);
};

} // namespace kmfm::ui
