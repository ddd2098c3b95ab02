// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/ElidedText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace kmfm::ui {

namespace {

// The whole text where the player or a screen reader can reach it; no
// tooltip where nothing was cut.
void KeepWhole(QLabel* label, const QString& text, bool cut)
{
    label->setToolTip(cut ? text : QString{});
    label->setAccessibleName(text);
}

} // namespace

QString ElidedToWidth(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
}

void ShowValue(QLabel* label, const QString& text, int maxWidth)
{
    const QRect before = label->geometry();
    const QString shown = ElidedToWidth(label->fontMetrics(), text, maxWidth);
    label->setText(shown);
    KeepWhole(label, text, shown != text);
    label->adjustSize();
    if (label->width() > maxWidth)
        label->resize(maxWidth, label->height());
    // A label resized to no width gives its old area back without Qt
    // painting it again: the old text would stay on the screen.
    if (QWidget* parent = label->parentWidget(); parent && before != label->geometry())
        parent->update(before);
}

void ShowWrapped(QLabel* label, const QString& text)
{
    const QFontMetrics metrics = label->fontMetrics();
    const int width = label->contentsRect().width();
    const int lineHeight = metrics.lineSpacing();
    const int room = std::max(label->contentsRect().height() / std::max(lineHeight, 1), 1);

    QTextLayout layout{text, label->font()};
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    bool cut = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() + 1 == room) {
            // The last line that fits takes the rest of the text.
            const QString rest = text.mid(line.textStart());
            const QString shown = ElidedToWidth(metrics, rest, width);
            cut = shown != rest;
            lines << shown;
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const QString shown = lines.join(QLatin1Char('\n'));
    label->setText(shown);
    KeepWhole(label, text, cut);
}

} // namespace kmfm::ui
