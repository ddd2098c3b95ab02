// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The catalogue grid: eight columns, no headers, whole-row selection, the time
// and side pictures painted from the model's pictures. It raises Click when
// a left-button press on a row is released and whenever a key moves the highlighted row
// (the arrows and pages, and letters typed to find a title); nothing else (a
// refresh, a scroll) raises it. Enter is a click on the current row followed
// by DblClick, as a double-click is. The context menu (right button, the Menu
// key, Shift+F10) on a row first raises Click for that row.
#include "widgets/MisListModel.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>

namespace kmfm::ui {

inline constexpr int GridRowHeight = 16;
// Cell widths of the eight columns; the grid line comes on top of each.
inline constexpr std::array<int, MisListColumns> GridColumnWidths{16, 353, 11, 16, 93, 42, 101, 100};

class TMisListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TMisListDelegate(QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A text cut short to fit its cell shows whole in a tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    static QRect TextArea(const QRect& cell);
    // The cell's text as it fits the cell: elided when it is too long.
    static QString ShownText(const QStyleOptionViewItem& option, const QModelIndex& index);
};

class TMisListGrid : public QTableView {
    Q_OBJECT
public:
    TMisListGrid(const TGridPictures& pictures, QWidget* parent);

    TMisListModel& Model() noexcept { return *model_; }
    // The refresh's fill: the entries become the model's store, the current
    // row kept (or moved to the new last row when the list got shorter).
    // Raises no Click.
    void SetRows(TMisStore entries, std::vector<uint32_t> order = {});
    // The same entries in another order, the current row kept as SetRows
    // keeps it.
    void SetOrder(std::vector<uint32_t> order);
    // The highlighted row, -1 when there is none.
    int CurrentRow() const;
    // Highlights a row without raising Click.
    void SelectRow(int row);
    // While a refresh scans, the list is not there yet: presses, clicks and
    // the keys that move or act on the highlighted row do nothing (the look
    // stays; Tab still leaves).
    void SetWaiting(bool waiting) noexcept { waiting_ = waiting; }
    bool Waiting() const noexcept { return waiting_; }

signals:
    void Click();
    void DblClick();
    // The context menu is wanted at globalPos: on a row (already selected,
    // Click raised) or on empty grid space.
    void ContextMenuRequested(QPoint globalPos, bool onRow);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The first row, from the one after the current row round to the current
    // row itself, whose title starts with what was typed; -1 when none.
    int FindTitle(const QString& typed, bool includeCurrent) const;
    bool TypeToFind(const QString& text);
    void KeyboardContextMenu();

    int TopVisibleRow() const;
    int LastFullyVisibleRow() const;
    int VisibleRowCount() const;
    // Changes the model, keeping the current row and the scrolling.
    template <typename TChange>
    void Refill(TChange change);

    TMisListModel* model_{};
    bool pressedOnRow_{false};
    bool waiting_{false};
    QString typed_{};
    QElapsedTimer lastTyped_{};
    // The X11 platform turns the Menu key into a context-menu event as well
    // as a key press; the menu opens once.
    QElapsedTimer lastKeyboardMenu_{};
};

} // namespace kmfm::ui
