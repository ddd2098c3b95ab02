// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/GridMenu.h"

#include <QAction>
#include <QMenu>

#include <vector>

namespace kmfm::ui {

TGridMenu::TGridMenu(QObject* parent) : QObject{parent}
{
    for (QAction*& separator : separators_) {
        separator = new QAction{this};
        separator->setSeparator(true);
    }
}

void TGridMenu::Add(TMenuSection section, QAction* action)
{
    sections_[static_cast<std::size_t>(section)].append(action);
}

const QList<QAction*>& TGridMenu::Section(TMenuSection section) const
{
    return sections_[static_cast<std::size_t>(section)];
}

QList<QAction*> TGridMenu::Actions(bool onRow) const
{
    std::vector<QList<QAction*>> groups;
    if (onRow)
        groups = {Section(TMenuSection::Start) + Section(TMenuSection::AfterStart), Section(TMenuSection::Features),
                  Section(TMenuSection::Files), Section(TMenuSection::Listing)};
    else
        groups = {Section(TMenuSection::Listing), Section(TMenuSection::Features)};
    QList<QAction*> shown;
    std::size_t separator = 0;
    for (const QList<QAction*>& group : groups) {
        if (group.isEmpty())
            continue;
        if (!shown.isEmpty())
            shown.append(separators_.at(separator++));
        shown += group;
    }
    return shown;
}

void TGridMenu::Exec(QWidget* parent, QPoint globalPos, bool onRow) const
{
    QMenu menu{parent};
    menu.setObjectName(QStringLiteral("pmnMisList"));
    menu.addActions(Actions(onRow));
    if (onRow && !Section(TMenuSection::Start).isEmpty())
        menu.setDefaultAction(Section(TMenuSection::Start).first());
    menu.exec(globalPos);
}

} // namespace kmfm::ui
