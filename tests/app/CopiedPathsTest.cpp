// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Copy Path's three clipboard forms, byte for byte: what a text field, a
// uri-list reader (RFC 2483: CR LF lines) and a GTK file manager ("copy",
// then the URIs) get for names with blanks, "%", non-ASCII and bytes that
// are not UTF-8.
#include "app/CopiedPaths.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace kmfm {
namespace {

TEST(CopiedPaths, EachFormByteForByte)
{
    const std::vector<std::string> paths{
        "/home/p/Missions/Night Raid 100%.mis",
        "/home/p/Missions/Caf\xc3\xa9 #2.trk", // UTF-8 "é"
        "/home/p/Missions/\xe9t\xe9.mis",      // Windows-1252 "été", not UTF-8
        "/home/p/a+b&c=(1)'x'.mis",
    };
    const TCopiedPaths copied = CopiedPaths(paths);
    EXPECT_EQ(copied.Text, "/home/p/Missions/Night Raid 100%.mis\n"
                           "/home/p/Missions/Caf\xc3\xa9 #2.trk\n"
                           "/home/p/Missions/\xe9t\xe9.mis\n"
                           "/home/p/a+b&c=(1)'x'.mis");
    EXPECT_EQ(copied.UriList, "file:///home/p/Missions/Night%20Raid%20100%25.mis\r\n"
                              "file:///home/p/Missions/Caf%C3%A9%20%232.trk\r\n"
                              "file:///home/p/Missions/%E9t%E9.mis\r\n"
                              "file:///home/p/a%2Bb%26c%3D%281%29%27x%27.mis\r\n");
    EXPECT_EQ(copied.GnomeCopiedFiles, "copy\n"
                                       "file:///home/p/Missions/Night%20Raid%20100%25.mis\n"
                                       "file:///home/p/Missions/Caf%C3%A9%20%232.trk\n"
                                       "file:///home/p/Missions/%E9t%E9.mis\n"
                                       "file:///home/p/a%2Bb%26c%3D%281%29%27x%27.mis");
}

TEST(CopiedPaths, OnePathAndNone)
{
    const TCopiedPaths one = CopiedPaths({"/m/a.mis"});
    EXPECT_EQ(one.Text, "/m/a.mis");
    EXPECT_EQ(one.UriList, "file:///m/a.mis\r\n");
    EXPECT_EQ(one.GnomeCopiedFiles, "copy\nfile:///m/a.mis");
    const TCopiedPaths none = CopiedPaths({});
    EXPECT_EQ(none.Text, "");
    EXPECT_EQ(none.UriList, "");
    EXPECT_EQ(none.GnomeCopiedFiles, "copy");
}

// What a Qt or GTK program pasting the data reads back from it: the files
// themselves, whatever their names hold.
TEST(CopiedPaths, ClipboardDataGivesTheFilesBack)
{
    const std::vector<std::string> paths{"/home/p/Night Raid 100%.mis", "/home/p/Caf\xc3\xa9 #2.trk",
                                         "/home/p/\xe9t\xe9.mis"};
    const std::unique_ptr<QMimeData> data = CopiedPathsMimeData(paths);
    ASSERT_TRUE(data->hasUrls());
    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 3);
    EXPECT_EQ(urls[0].toLocalFile(), QStringLiteral("/home/p/Night Raid 100%.mis"));
    EXPECT_EQ(urls[1].toLocalFile(), QString::fromUtf8("/home/p/Caf\xc3\xa9 #2.trk"));
    // A name that is not UTF-8 keeps its bytes in the URL.
    EXPECT_EQ(urls[2].toEncoded(), QByteArray{"file:///home/p/%E9t%E9.mis"});
    const TCopiedPaths copied = CopiedPaths(paths);
    EXPECT_EQ(data->data(QStringLiteral("text/plain")).toStdString(), copied.Text);
    EXPECT_EQ(data->data(QStringLiteral("text/uri-list")).toStdString(), copied.UriList);
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")).toStdString(), copied.GnomeCopiedFiles);
}

} // namespace
} // namespace kmfm
