// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/AddGlue.h"

#include "platform/DataDirs.h"
#include "platform/Errors.h"
#include "platform/NewFile.h"
#include "platform/ProgramPath.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace kmfm::ui {

namespace {

// True when folder is base or lies inside it, links resolved.
bool InsideFolder(const std::string& folder, const std::string& base)
{
    std::error_code error;
    const std::filesystem::path inner = std::filesystem::weakly_canonical(folder, error);
    const std::filesystem::path outer = std::filesystem::weakly_canonical(base, error);
    if (error || outer.empty())
        return false;
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end() && !o->empty(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return true;
}

} // namespace

std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

void CheckAddTarget(const std::string& folder)
{
    // An installed program never writes under its prefix, also where root could.
    if (platform::ProgramLayout() == platform::TLayout::Installed && InsideFolder(folder, platform::ProgramDataDir()))
        throw std::runtime_error{"The mission directory " + folder +
                                 " is the installed program's own folder, so no mission can be added to it. Choose "
                                 "another directory with Change Mission Directory..."};
    try {
        platform::CheckFolderWritable(folder);
    } catch (const platform::EInOutError& e) {
        throw std::runtime_error{"The mission directory " + folder + " cannot be written (" + e.Reason() +
                                 "), so no mission can be added to it. Choose another directory with "
                                 "Change Mission Directory..., or copy the missions there yourself"};
    }
}

std::vector<std::string> ChooseFilesToAdd(QWidget* parent, QString& folder)
{
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QStringList chosen = QFileDialog::getOpenFileNames(
        parent, QStringLiteral("Add Missions"), folder,
        QStringLiteral("Missions, recordings and archives (*.mis *.trk *.zip *.7z *.rar *.tar *.tgz *.tar.gz *.tbz2 "
                       "*.tar.bz2 *.txz *.tar.xz *.tzst *.tar.zst);;All files (*)"));
    if (chosen.isEmpty())
        return {};
    folder = QFileInfo{chosen.first()}.absolutePath();
    std::vector<std::string> paths;
    for (const QString& file : chosen)
        paths.push_back(QFile::encodeName(file).toStdString());
    return paths;
}

} // namespace kmfm::ui
