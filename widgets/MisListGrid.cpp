// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/MisListGrid.h"

#include "widgets/ElidedText.h"
#include "widgets/TitleFind.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace kmfm::ui {

namespace {
// Text starts this far from the cell's left edge.
constexpr int TextIndent = 2;
// The classic selection colours: the pictures were drawn to read on them.
const QColor HighlightColour{0, 0, 128};
const QColor HighlightTextColour{255, 255, 255};
constexpr int TitleColumn = 1;
// A Menu key press that follows its own context-menu event within this time
// is the same press.
constexpr qint64 SameMenuKeyMs = 500;
} // namespace

TMisListDelegate::TMisListDelegate(QObject* parent) : QStyledItemDelegate{parent} {}

void TMisListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(cell);
    painter->fillRect(cell, selected ? option.palette.highlight() : option.palette.base());

    const int column = index.column();
    if (column == TimeColumn || column == SideColumn) {
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!picture.isNull())
            painter->drawPixmap(cell.topLeft(), picture);
    } else {
        painter->setFont(option.font);
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        painter->drawText(TextArea(cell), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          ShownText(option, index));
    }
    painter->restore();
}

QRect TMisListDelegate::TextArea(const QRect& cell)
{
    return cell.adjusted(TextIndent, 0, 0, 0);
}

QString TMisListDelegate::ShownText(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    return ElidedToWidth(QFontMetrics{option.font}, index.data(Qt::DisplayRole).toString(),
                         TextArea(option.rect).width());
}

bool TMisListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Only a text cut short has a tooltip: the whole of it.
    const QString whole = index.data(Qt::DisplayRole).toString();
    if (index.column() != TimeColumn && index.column() != SideColumn && ShownText(option, index) != whole) {
        QToolTip::showText(event->globalPos(), whole, view->viewport(), view->visualRect(index));
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

TMisListGrid::TMisListGrid(const TGridPictures& pictures, QWidget* parent)
    : QTableView{parent}, model_{new TMisListModel{pictures, this}}
{
    // The headers are set up before the model comes: hidden headers are not
    // measured, and the sections are made at their size at once.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A section holds its cell and the grid line drawn over its last pixel.
    verticalHeader()->setDefaultSectionSize(GridRowHeight + 1);
    setModel(model_);
    setItemDelegate(new TMisListDelegate{this});
    for (int c = 0; c < MisListColumns; ++c)
        setColumnWidth(c, GridColumnWidths[static_cast<std::size_t>(c)] + 1);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, HighlightColour);
    colours.setColor(QPalette::HighlightedText, HighlightTextColour);
    // The grid's white is fixed, and so is the text on it.
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    SelectRow(0);
}

int TMisListGrid::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TMisListGrid::SelectRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    // The current cell is the title's: on a row change a screen reader
    // speaks it, and it speaks the whole row.
    selectionModel()->setCurrentIndex(model_->index(row, TitleColumn),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

template <typename TChange>
void TMisListGrid::Refill(TChange change)
{
    const int row = std::max(CurrentRow(), 0);
    const int scroll = verticalScrollBar()->value();
    change();
    const int count = model_->rowCount();
    if (count > 0)
        SelectRow(std::min(row, count - 1));
    verticalScrollBar()->setValue(scroll);
    if (count > 0)
        scrollTo(model_->index(std::min(row, count - 1), 0));
}

void TMisListGrid::SetRows(TMisStore entries, std::vector<uint32_t> order)
{
    Refill([&] { model_->SetRows(std::move(entries), std::move(order)); });
}

void TMisListGrid::SetOrder(std::vector<uint32_t> order)
{
    Refill([&] { model_->SetOrder(std::move(order)); });
}

bool TMisListGrid::viewportEvent(QEvent* event)
{
    if (waiting_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu: event->accept(); return true;
        default: break;
        }
    }
    return QTableView::viewportEvent(event);
}

void TMisListGrid::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press below the last row selects nothing.
    pressedOnRow_ = index.isValid();
    if (pressedOnRow_)
        SelectRow(index.row());
}

void TMisListGrid::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!pressedOnRow_ || !(event->buttons() & Qt::LeftButton))
        return;
    // The highlight follows the pointer while the button is held.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() != CurrentRow())
        SelectRow(index.row());
}

void TMisListGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !pressedOnRow_)
        return;
    pressedOnRow_ = false;
    // The row under the pointer at release, even when no move reported it.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() != CurrentRow())
        SelectRow(index.row());
    emit Click();
}

void TMisListGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The first click of the pair already selected the row; the second
    // press only starts, and its release raises no Click.
    pressedOnRow_ = false;
    emit DblClick();
}

int TMisListGrid::TopVisibleRow() const
{
    // Scrolled to the end, the view puts the last row on the bottom edge and
    // leaves the top row partly hidden; that row is not part of the page.
    const int row = rowAt(0);
    if (row < 0)
        return 0;
    if (rowViewportPosition(row) < 0 && row + 1 < model_->rowCount())
        return row + 1;
    return row;
}

int TMisListGrid::LastFullyVisibleRow() const
{
    const int count = model_->rowCount();
    const int height = viewport()->height();
    int row = rowAt(height - 1);
    if (row < 0)
        return count - 1;
    if (rowViewportPosition(row) + rowHeight(row) > height && row > TopVisibleRow())
        --row;
    return row;
}

int TMisListGrid::VisibleRowCount() const
{
    return std::max(LastFullyVisibleRow() - TopVisibleRow() + 1, 1);
}

void TMisListGrid::keyPressEvent(QKeyEvent* event)
{
    if (waiting_ && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->accept();
        return;
    }
    const int count = model_->rowCount();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int row = std::max(CurrentRow(), 0);
    int target = row;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) {
            // Scrolls the list by one row; the highlight stays.
            QScrollBar* bar = verticalScrollBar();
            bar->setValue(bar->value() + (event->key() == Qt::Key_Up ? -1 : 1));
            event->accept();
            return;
        }
        target = event->key() == Qt::Key_Up ? row - 1 : row + 1;
        break;
    case Qt::Key_Left: target = row - 1; break;
    case Qt::Key_Right: target = row + 1; break;
    case Qt::Key_PageUp: target = ctrl ? TopVisibleRow() : row - VisibleRowCount(); break;
    case Qt::Key_PageDown: target = ctrl ? LastFullyVisibleRow() : row + VisibleRowCount(); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (count <= 0)
            return;
        emit Click();
        emit DblClick();
        return;
    case Qt::Key_Menu:
        event->accept();
        if (!lastKeyboardMenu_.isValid() || lastKeyboardMenu_.elapsed() > SameMenuKeyMs)
            KeyboardContextMenu();
        return;
    case Qt::Key_F10:
        if (event->modifiers() == Qt::ShiftModifier) {
            event->accept();
            KeyboardContextMenu();
            return;
        }
        event->ignore();
        return;
    default:
        // Letters find a title; other keys belong to the window.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            TypeToFind(event->text())) {
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    event->accept();
    if (count <= 0)
        return;
    target = std::clamp(target, 0, count - 1);
    if (target == CurrentRow())
        return;
    SelectRow(target);
    scrollTo(model_->index(target, 0));
    emit Click();
}

int TMisListGrid::FindTitle(const QString& typed, bool includeCurrent) const
{
    if (model_->rowCount() <= 0 || static_cast<std::size_t>(model_->rowCount()) != model_->size())
        return -1;
    return FindTitleRow(*model_, typed, std::max(CurrentRow(), 0), includeCurrent);
}

bool TMisListGrid::TypeToFind(const QString& text)
{
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    const int count = model_->rowCount();
    if (count <= 0)
        return true;
    if (!lastTyped_.isValid() || lastTyped_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    lastTyped_.start();
    typed_ += text;
    // The same letter again and again steps through the titles starting with
    // it; a longer text keeps to the current row while it still fits.
    const bool sameLetter = typed_.count(typed_.at(0)) == typed_.size();
    int row = -1;
    if (sameLetter)
        row = FindTitle(typed_.left(1), false);
    // (One letter not found needs no second look for the same letter.)
    if (!sameLetter || (row < 0 && typed_.size() > 1))
        row = FindTitle(typed_, typed_.size() > 1);
    if (row < 0 || row == CurrentRow())
        return true;
    SelectRow(row);
    scrollTo(model_->index(row, 0));
    emit Click();
    return true;
}

void TMisListGrid::KeyboardContextMenu()
{
    const int row = CurrentRow();
    if (row < 0 || row >= model_->rowCount()) {
        emit ContextMenuRequested(viewport()->mapToGlobal(QPoint{0, 0}), false);
        return;
    }
    scrollTo(model_->index(row, 0));
    const QRect cell = visualRect(model_->index(row, TitleColumn));
    emit Click();
    emit ContextMenuRequested(viewport()->mapToGlobal(cell.bottomLeft()), true);
}

void TMisListGrid::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (waiting_)
        return;
    if (event->reason() != QContextMenuEvent::Mouse) {
        lastKeyboardMenu_.start();
        KeyboardContextMenu();
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        emit ContextMenuRequested(event->globalPos(), false);
        return;
    }
    SelectRow(index.row());
    emit Click();
    emit ContextMenuRequested(event->globalPos(), true);
}

} // namespace kmfm::ui
