// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/ListMenu.h"

#include "ui/MissionAdder.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace kmfm::ui {

namespace {
constexpr const char* StartMissionCaption = "Start Mission";
} // namespace

TListMenu::TListMenu(QWidget* window, QWidget* grid, TSortKey order)
    : QObject{window}, window_{window}, grid_{grid}, menu_{new TGridMenu{window}}
{
    Start = Add(TMenuSection::Start, QString::fromLatin1(StartMissionCaption));
    Start->setObjectName(QStringLiteral("actStart"));
    ShowRoute = Add(TMenuSection::AfterStart, QStringLiteral("Show Route"), QKeySequence{Qt::CTRL | Qt::Key_R});
    ShowRoute->setObjectName(QStringLiteral("actShowRoute"));

    OpenFolder = Add(TMenuSection::Files, QStringLiteral("Open Containing Folder"));
    OpenFolder->setObjectName(QStringLiteral("actOpenFolder"));
    CopyPath = Add(TMenuSection::Files, QStringLiteral("Copy Path"));
    CopyPath->setObjectName(QStringLiteral("actCopyPath"));
    Rename = Add(TMenuSection::Files, QStringLiteral("Rename..."), QKeySequence{Qt::Key_F2}, true);
    Rename->setObjectName(QStringLiteral("actRename"));
    Trash = Add(TMenuSection::Files, QStringLiteral("Move to Trash"), QKeySequence{Qt::Key_Delete}, true);
    Trash->setObjectName(QStringLiteral("actTrash"));

    Refresh = Add(TMenuSection::Listing, QStringLiteral("Refresh"), QKeySequence{Qt::Key_F5});
    Refresh->setObjectName(QStringLiteral("actRefresh"));

    sortByMenu_ = new QMenu{QStringLiteral("Sort By"), window};
    sortByMenu_->setObjectName(QStringLiteral("mnuSortBy"));
    orders_ = new QActionGroup{sortByMenu_};
    for (const TSortOrder& each : SortOrders) {
        QAction* choice = sortByMenu_->addAction(QString::fromLatin1(each.Caption));
        choice->setCheckable(true);
        choice->setChecked(each.Key == order);
        orders_->addAction(choice);
        const TSortKey key = each.Key;
        connect(choice, &QAction::triggered, this, [this, key] { emit OrderChosen(key); });
    }
    SortBy = sortByMenu_->menuAction();
    SortBy->setObjectName(QStringLiteral("actSortBy"));
    // Ctrl+S is taken on many desktops for "save"; with Shift it is free
    // here and in the other windows.
    SortBy->setShortcut(QKeySequence{Qt::CTRL | Qt::SHIFT | Qt::Key_S});
    SortBy->setShortcutContext(Qt::WindowShortcut);
    window->addAction(SortBy);
    menu_->Add(TMenuSection::Listing, SortBy);

    AddMissions =
        Add(TMenuSection::Features, QString::fromLatin1(AddMissionsCaption), QKeySequence{Qt::CTRL | Qt::Key_O});
    AddMissions->setObjectName(QStringLiteral("actAddMissions"));
}

QAction* TListMenu::Add(TMenuSection section, const QString& text, const QKeySequence& shortcut, bool shortcutOnGrid)
{
    auto* action = new QAction{text, window_};
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(shortcutOnGrid ? Qt::WidgetShortcut : Qt::WindowShortcut);
    }
    // An action reacts to its shortcut only while it is added to a widget.
    (shortcutOnGrid ? grid_ : window_)->addAction(action);
    menu_->Add(section, action);
    return action;
}

void TListMenu::Exec(QPoint globalPos, bool onRow) const
{
    menu_->Exec(window_, globalPos, onRow);
}

void TListMenu::ExecSortBy(QPoint globalPos) const
{
    sortByMenu_->exec(globalPos);
}

void TListMenu::CheckOrder(TSortKey key)
{
    for (QAction* choice : orders_->actions())
        choice->setChecked(choice->text() == QString::fromLatin1(SortOrderOf(key).Caption));
}

} // namespace kmfm::ui
