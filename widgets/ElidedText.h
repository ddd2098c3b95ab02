// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Texts that come from files (names, titles, classes) have no length the
// layout can rely on. Where one does not fit its place it is cut with an
// ellipsis, and the whole text stays in the tooltip and in the accessible
// name, so nothing is lost to the player or to a screen reader.
#include <QString>

class QFontMetrics;
class QLabel;

namespace kmfm::ui {

// The text as it fits width pixels in this font: itself, or its start and an
// ellipsis.
QString ElidedToWidth(const QFontMetrics& metrics, const QString& text, int width);

// A one-line value label that sizes itself to its text, but never reaches
// past maxWidth: a longer text is elided there.
void ShowValue(QLabel* label, const QString& text, int maxWidth);

// A word-wrapped label of fixed size: the lines that fit its height, the last
// of them elided when the text goes on (a word longer than a line is broken
// where the line ends).
void ShowWrapped(QLabel* label, const QString& text);

} // namespace kmfm::ui
