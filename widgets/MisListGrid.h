#pragma once
// The catalogue grid: eight columns, no headers, whole-row selection, the time
// and side pictures painted from MisTable. It raises Click when a left-button
// press on a row is released and whenever a key moves the highlighted row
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

// The pictures drawn into the grid, already with their key colour transparent.
struct TGridPictures {
    std::array<QPixmap, 8> Time{}; // TimeIcons: clear 0..3, cloudy 4..7
    std::array<QPixmap, 5> Side{}; // SideIcons: side codes 0..4
};

class TMisListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TMisListDelegate(const TGridPictures& pictures, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TGridPictures& pictures_;
};

class TMisListGrid : public QTableView {
    Q_OBJECT
public:
    TMisListGrid(const TGridPictures& pictures, QWidget* parent);

    TMisListModel& Model() noexcept { return *model_; }
    // The refresh's fill: new rows, the current row kept (or moved to the new
    // last row when the list got shorter). Raises no Click.
    void SetRows(std::vector<TMisInfo> entries);
    // The highlighted row, -1 when there is none.
    int CurrentRow() const;
    // Highlights a row without raising Click.
    void SelectRow(int row);

signals:
    void Click();
    void DblClick();
    // The context menu is wanted at globalPos: on a row (already selected,
    // Click raised) or on empty grid space.
    void ContextMenuRequested(QPoint globalPos, bool onRow);

protected:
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

    TMisListModel* model_{};
    bool pressedOnRow_{false};
    QString typed_{};
    QElapsedTimer lastTyped_{};
    // The X11 platform turns the Menu key into a context-menu event as well
    // as a key press; the menu opens once.
    QElapsedTimer lastKeyboardMenu_{};
};

} // namespace kmfm::ui
