// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/ArgumentTarget.h"

#include "platform/ProgramPath.h"

#include <QFile>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace kmfm::ui {

TArgumentTarget ArgumentTarget(const std::string& path)
{
    TArgumentTarget target;
    const QString argument = QFile::decodeName(QByteArray::fromStdString(path));
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        target.Error =
            QStringLiteral("Cannot open \"%1\": %2").arg(argument, QString::fromLocal8Bit(std::strerror(errno)));
        return target;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (S_ISDIR(st.st_mode)) {
        target.Folder = platform::ExcludeTrailingPathDelimiter(absolute.string()) + platform::PathDelim;
        return target;
    }
    std::string suffix = absolute.extension().string();
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!S_ISREG(st.st_mode) && (suffix == ".mis" || suffix == ".trk")) {
        target.Error = QStringLiteral("Cannot open \"%1\": it is not a regular file").arg(argument);
        return target;
    }
    if (!S_ISREG(st.st_mode) || (suffix != ".mis" && suffix != ".trk")) {
        target.Error =
            QStringLiteral("Cannot open \"%1\": it is not a mission (*.mis) or a recording (*.trk)").arg(argument);
        return target;
    }
    target.Folder = absolute.parent_path().string() + platform::PathDelim;
    target.Kind = suffix == ".trk" ? TFileKind::Video : TFileKind::Mission;
    target.FileName = absolute.filename().string();
    return target;
}

} // namespace kmfm::ui
