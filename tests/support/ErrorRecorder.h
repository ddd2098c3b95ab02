// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// An error sink that keeps the texts the player would read (with their full
// stop, without the details) instead of showing a modal box.
#include "widgets/ErrorBox.h"

#include <QString>
#include <QStringList>

namespace kmfm::test {

class TErrorRecorder final : public ui::TErrorSink {
public:
    explicit TErrorRecorder(QStringList& texts) : texts_{texts} {}
    void Show(const QString& text, const QString& /*details*/) override { texts_.push_back(text); }

private:
    QStringList& texts_;
};

} // namespace kmfm::test
