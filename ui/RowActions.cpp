// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/RowActions.h"

#include "app/FileActions.h"
#include "app/Trash.h"
#include "platform/ShowInFolder.h"
#include "widgets/FileQuestions.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <exception>

namespace kmfm::ui {

namespace {

QString FromListing(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

} // namespace

void OpenContainingFolder(const std::string& path)
{
    platform::ShowInFolder(path);
}

void CopyPathToClipboard(const std::string& path)
{
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    auto* clip = new QMimeData;
    clip->setUrls({QUrl::fromLocalFile(file)});
    clip->setText(file);
    QGuiApplication::clipboard()->setMimeData(clip);
}

std::optional<std::string> AskAndRename(QWidget* parent, const std::string& folder, const std::string& fileName)
{
    const std::string oldBase = NameWithoutExtension(fileName);
    const QString shownBase = FromListing(oldBase);
    std::string newName = fileName;
    const bool renamed = AskNewName(parent, FromListing(fileName), shownBase, FromListing(ExtensionOf(fileName)),
                                    [&](const QString& typed) -> std::optional<QString> {
                                        // Bytes that are not UTF-8 are shown with stand-ins: a name
                                        // the player left as it was keeps its own bytes.
                                        const std::string base =
                                            typed == shownBase ? oldBase : QFile::encodeName(typed).toStdString();
                                        try {
                                            newName = RenameKeepingExtension(folder, fileName, base);
                                        } catch (const std::exception& refusal) {
                                            return QString::fromUtf8(refusal.what()) + QLatin1Char('.');
                                        }
                                        return std::nullopt;
                                    });
    if (!renamed || newName == fileName)
        return std::nullopt;
    return newName;
}

bool TrashOrDelete(QWidget* parent, const std::string& path)
{
    if (MoveToTrash(path))
        return true;
    if (!AskDeletePermanently(parent, QFile::decodeName(QByteArray::fromStdString(path))))
        return false;
    DeletePermanently(path);
    return true;
}

} // namespace kmfm::ui
