// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Stands in for the opening of files: records every path Start hands on.
#include "app/ShellLauncher.h"

#include <QFile>
#include <QStringList>

#include <string>

namespace kmfm::test {

// PassOn hands the files to the real opening instead.
struct TUrlRecorder final : TShellOpener {
    QStringList Paths;
    bool PassOn{false};

    void Open(const std::string& fileName) override
    {
        if (PassOn)
            DesktopShellOpener().Open(fileName);
        else
            Paths << QFile::decodeName(QByteArray::fromStdString(fileName));
    }
};

} // namespace kmfm::test
