// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Type-to-find on the store's title bytes: a title matches what was typed
// exactly when its shown text (Windows-1252) starts with it, letter case
// aside, as the text's own comparison has it; the row found is the first
// from the start round the list, in the order the list shows.
#include "widgets/TitleFind.h"

#include "mission/Text1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kmfm::ui {
namespace {

TEST(TitleFind, ATitleMatchesAsItsShownTextDoesLetterCaseAside)
{
    struct TCase {
        std::string title; // the file's bytes
        QString typed;
        bool matches;
    };
    const TCase cases[] = {
        {"Night Raid", QStringLiteral("nIGHT r"), true},
        {"Night Raid", QStringLiteral("Night Raid!"), false}, // longer than the title
        // Bytes in octal: 311 is 0xC9, 212 0x8A, 232 0x9A, 237 0x9F, 200
        // 0x80, 201 0x81, 337 0xDF, 346 0xE6.
        {"\311cole", QString{QChar{0xE9}}, true},           // É, typed é
        {"\212ibenik", QString{QChar{0x161}}, true},        // 0x8A is Š, typed š
        {"\232ibenik", QString{QChar{0x160}}, true},        // 0x9A is š, typed Š
        {"\237psilon", QString{QChar{0xFF}}, true},         // 0x9F is Ÿ, typed ÿ
        {"\200uro", QString{QChar{0x20AC}}, true},          // 0x80 is €
        {"\200uro", QStringLiteral("\u0080"), false},       // not the control it would be in Latin-1
        {"\201x", QStringLiteral("\u0081"), true},          // a byte the code page leaves undefined
        {"\337e", QStringLiteral("ss"), false},             // ß is one letter, not two
        {"\346gir", QString{QChar{0xC6}}, true},            // æ, typed Æ
        {"K2", QString{QChar{0x212A}}, true},               // the Kelvin sign folds to k
        {"Alpha", QString::fromUcs4(U"\U0001F600"), false}, // outside the plane no byte shows
        {std::string{"A\0B", 3}, QString{QStringLiteral("a") + QChar{0} + QStringLiteral("b")}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(TTitlePrefix{c.typed}.StartsWith(c.title), c.matches);
        // And as the shown title's own comparison.
        const QString shown = QString::fromUtf8(Win1252ToUtf8(c.title));
        EXPECT_EQ(shown.startsWith(c.typed, Qt::CaseInsensitive), c.matches);
    }
    // Every byte against every character a byte shows, upper and lower.
    for (int b = 0; b < 256; ++b) {
        const std::string title(1, static_cast<char>(b));
        const QString shown = QString::fromUtf8(Win1252ToUtf8(title));
        for (int t = 0; t < 256; ++t) {
            const QString one = QString::fromUtf8(Win1252ToUtf8(std::string(1, static_cast<char>(t))));
            for (const QString& typed : {one, one.toUpper(), one.toLower()}) {
                ASSERT_EQ(TTitlePrefix{typed}.StartsWith(title), shown.startsWith(typed, Qt::CaseInsensitive))
                    << "byte " << b << ", typed U+" << std::hex << static_cast<unsigned>(typed.at(0).unicode());
            }
        }
    }
}

TEST(TitleFind, TheFirstMatchFromTheStartRoundTheListInTheOrderShown)
{
    static const TGridPictures pictures;
    const char* const titles[] = {"Bravo", "alpha", "Charlie", "Alpine", "bridge", "Apex"};
    const auto model = [&](std::vector<uint32_t> order) {
        auto m = std::make_unique<TMisListModel>(pictures, nullptr);
        TMisStore store;
        for (const char* title : titles) {
            TMisInfo e;
            e.FileName = std::string{title} + ".mis";
            e.MisName = title;
            store.Append(e);
        }
        m->SetRows(std::move(store), std::move(order));
        return m;
    };
    // Rows as listed, and by title (alpha Alpine Apex Bravo bridge Charlie).
    const auto listed = model({});
    const auto byTitle = model({1, 3, 5, 0, 4, 2});
    struct TCase {
        const TMisListModel* model;
        const char* typed;
        int start;
        bool includeStart;
        int row;
    };
    const TCase cases[] = {
        {listed.get(), "a", 0, false, 1},       {listed.get(), "a", 1, false, 3},
        {listed.get(), "a", 5, false, 1}, // round the end
        {listed.get(), "a", 3, true, 3},        {listed.get(), "al", 3, false, 1},
        {listed.get(), "b", 4, false, 0},       {listed.get(), "b", 4, true, 4},
        {listed.get(), "c", 2, false, 2}, // only the start matches: found last
        {listed.get(), "x", 0, true, -1},       {byTitle.get(), "a", 0, false, 1},
        {byTitle.get(), "a", 2, false, 0}, // round the end
        {byTitle.get(), "b", 0, false, 3},      {byTitle.get(), "b", 3, false, 4},
        {byTitle.get(), "br", 4, true, 4},      {byTitle.get(), "br", 5, false, 3},
        {byTitle.get(), "charlie", 5, true, 5}, {byTitle.get(), "apex", 0, true, 2},
        {byTitle.get(), "z", 3, false, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string{c.typed} + " from " + std::to_string(c.start) +
                     (c.model == listed.get() ? " listed" : " by title"));
        EXPECT_EQ(FindTitleRow(*c.model, QString::fromLatin1(c.typed), c.start, c.includeStart), c.row);
    }
    // Before any refresh the rows are empty: nothing is found.
    const TMisListModel empty{pictures, nullptr};
    EXPECT_EQ(FindTitleRow(empty, QStringLiteral("a"), 0, true), -1);
}

} // namespace
} // namespace kmfm::ui
