// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "app/CopiedPaths.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

namespace kmfm {

std::string FileUri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
                           byte == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 15];
        }
    }
    return uri;
}

TCopiedPaths CopiedPaths(const std::vector<std::string>& paths)
{
    TCopiedPaths copied;
    copied.GnomeCopiedFiles = "copy";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string uri = FileUri(paths[i]);
        if (i > 0)
            copied.Text += '\n';
        copied.Text += paths[i];
        copied.UriList += uri + "\r\n";
        copied.GnomeCopiedFiles += '\n' + uri;
    }
    return copied;
}

std::unique_ptr<QMimeData> CopiedPathsMimeData(const std::vector<std::string>& paths)
{
    const TCopiedPaths copied = CopiedPaths(paths);
    const auto bytes = [](const std::string& s) { return QByteArray{s.data(), static_cast<qsizetype>(s.size())}; };
    auto data = std::make_unique<QMimeData>();
    // The path bytes as they are: a text field of a UTF-8 desktop shows them,
    // and nothing is turned into U+FFFD on the way.
    data->setData(QStringLiteral("text/plain"), bytes(copied.Text));
    data->setData(QStringLiteral("text/uri-list"), bytes(copied.UriList));
    data->setData(QStringLiteral("x-special/gnome-copied-files"), bytes(copied.GnomeCopiedFiles));
    return data;
}

} // namespace kmfm
