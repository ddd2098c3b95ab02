// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The main window's row menu: its actions with their shortcuts, the Sort By
// orders, and the sections features add their items to. It shows nothing by
// itself; the window connects the actions to its event handlers.
#include "catalogue/SortOrder.h"
#include "widgets/GridMenu.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace kmfm::ui {

class TListMenu : public QObject {
    Q_OBJECT
public:
    // The actions belong to window; shortcuts on the grid work only while
    // grid has the keyboard. order is the one checked under Sort By.
    TListMenu(QWidget* window, QWidget* grid, TSortKey order);

    // An item in section; its shortcut works while the window is active (or,
    // for shortcutOnGrid, only while the grid has the keyboard).
    QAction* Add(TMenuSection section, const QString& text, const QKeySequence& shortcut = {},
                 bool shortcutOnGrid = false);
    const TGridMenu& Menu() const noexcept { return *menu_; }
    void Exec(QPoint globalPos, bool onRow) const;
    // The Sort By orders alone, opened at globalPos.
    void ExecSortBy(QPoint globalPos) const;
    void CheckOrder(TSortKey key);
    // The items that act on the selected file: disabled while the list is
    // waited for.
    std::array<QAction*, 5> RowActions() const noexcept { return {Start, OpenFolder, CopyPath, Rename, Trash}; }

    QAction* Start{};
    QAction* ShowRoute{};
    QAction* OpenFolder{};
    QAction* CopyPath{};
    QAction* Rename{};
    QAction* Trash{};
    QAction* Refresh{};
    QAction* SortBy{};
    QAction* AddMissions{};

signals:
    void OrderChosen(TSortKey key);

private:
    QWidget* window_;
    QWidget* grid_;
    TGridMenu* menu_;
    QMenu* sortByMenu_;
    QActionGroup* orders_;
};

} // namespace kmfm::ui
