// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The catalogue grid's context menu, built from lists of actions so that
// every feature of the main window adds its items in one place:
//
//   on a row:          Start (the default item), AfterStart items,
//                      ---, Features items, ---, Files items,
//                      ---, Listing items
//   on empty space,    Listing items, ---, Features items
//   or with no files:
//
// The list's own items are on a row too: a list of a dozen files or more
// leaves the grid no empty space to open the menu on.
//
// A separator appears only between two sections that both have items. The
// actions belong to the window (their shortcuts work without the menu); the
// menu only shows them.
#include <QList>
#include <QObject>
#include <QPoint>

#include <array>

class QAction;
class QMenu;
class QWidget;

namespace kmfm::ui {

enum class TMenuSection {
    Start,      // the start action, the default item
    AfterStart, // right after it, on a row only
    Features,   // after a separator, on a row and on empty space
    Files,      // what is done to the selected file: folder, path, rename, trash
    Listing,    // the list itself: refresh, order (also last on a row)
};

class TGridMenu : public QObject {
    Q_OBJECT
public:
    explicit TGridMenu(QObject* parent);

    // Appends action to its section; the menu shows it from its next opening.
    void Add(TMenuSection section, QAction* action);

    // What the menu on a row (or on empty space) shows, in order, separators
    // included.
    QList<QAction*> Actions(bool onRow) const;

    // Shows the menu at globalPos and returns when it closes (the chosen
    // action has run by then). The menu's object name is "pmnMisList".
    void Exec(QWidget* parent, QPoint globalPos, bool onRow) const;

private:
    const QList<QAction*>& Section(TMenuSection section) const;

    std::array<QList<QAction*>, 5> sections_{};
    std::array<QAction*, 3> separators_{};
};

} // namespace kmfm::ui
