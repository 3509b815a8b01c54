/*
 * Places, hit-tests and paints rows of one fixed height by arithmetic on the row number and the
 * vertical scroll bar, whose value is the top row shown. updateGeometries sets the bar's range and
 * steps, and every placement reads TopRow from it, so scrolling only repaints. Several overrides
 * call QAbstractItemView's version directly, passing over QListView's own.
 */
#include "line_list_view.h"

#include <QAccessible>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace zrlwindow {

LineListView::LineListView(int rowHeight, QWidget* parent) : QListView(parent), rowHeight_(rowHeight)
{
    setUniformItemSizes(true);
    setVerticalScrollMode(ScrollPerItem);
}

int LineListView::Rows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int LineListView::TopRow() const
{
    return verticalScrollBar()->value();
}

int LineListView::RowsShown() const
{
    // A 100-pixel viewport with 13-pixel rows shows 7 rows whole. A viewport lower than one row
    // still counts as one, so a page never steps by zero.
    return std::max(1, viewport()->height() / rowHeight_);
}

// Far from the rows shown, a row's place is only known to be outside the
// viewport.
QRect LineListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex())
        return {};
    // This is computed in long long and then clamped, so a row millions away neither overflows int
    // nor lands inside the viewport; it sits one row above the viewport or just below it.
    const long long top = static_cast<long long>(index.row() - TopRow()) * rowHeight_;
    const int y = static_cast<int>(std::clamp<long long>(top, -rowHeight_, viewport()->height()));
    return {0, y, viewport()->width(), rowHeight_};
}

QModelIndex LineListView::indexAt(const QPoint& point) const
{
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    // With top row 100 and 13-pixel rows, y 30 gives row 102. A point past the last row gives an
    // invalid index.
    const long long row = TopRow() + static_cast<long long>(point.y() / rowHeight_);
    return row < Rows() ? model()->index(static_cast<int>(row), modelColumn(), rootIndex()) : QModelIndex();
}

void LineListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int shown = RowsShown();
    int top = TopRow();
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + shown)
            top = row - shown + 1;
        break;
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - shown + 1;
        break;
    case PositionAtCenter:
        top = row - shown / 2;
        break;
    }
    // top can be below zero (row 5 centred among 20 shown rows gives -5); setValue bounds it to
    // the bar's range, so the view shows row 0 at the top.
    verticalScrollBar()->setValue(top);
}

void LineListView::doItemsLayout()
{
    QAbstractItemView::doItemsLayout();
}

void LineListView::reset()
{
    QAbstractItemView::reset();
}

QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = Rows();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    // Without a current row, MoveDown gives row 0 and MoveUp gives -2, which the clamp below turns
    // into 0.
    const int row = current.isValid() ? current.row() : -1;
    int next = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        next = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        next = row + 1;
        break;
    case MovePageUp:
        next = row - RowsShown();
        break;
    case MovePageDown:
        next = row + RowsShown();
        break;
    case MoveHome:
        next = 0;
        break;
    case MoveEnd:
        next = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current;
    }
    return model()->index(std::clamp(next, 0, rows - 1), modelColumn(), rootIndex());
}

void LineListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const int rows = Rows();
    const int top = TopRow();
    // rect is in viewport pixels: with top row 100, a drag from y 20 to y 50 selects rows 101 to
    // 103. A rect past the end leaves first above last, and the empty selection is still passed on
    // with command.
    const int first = std::clamp(top + std::min(rect.top(), rect.bottom()) / rowHeight_, 0, rows);
    const int last = std::min(top + std::max(rect.top(), rect.bottom()) / rowHeight_, rows - 1);
    QItemSelection selection;
    if (first <= last)
        selection.select(model()->index(first, modelColumn(), rootIndex()),
                         model()->index(last, modelColumn(), rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion LineListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection)
        if (range.parent() == rootIndex())
            region += visualRect(range.topLeft()).united(visualRect(range.bottomRight()));
    // Each range spans its first row's rectangle to its last's, which visualRect keeps within one
    // row of the viewport; the intersection trims the region to what is shown.
    return region & viewport()->rect();
}

// Rows scroll one at a time, a page being the rows shown whole.
void LineListView::updateGeometries()
{
    QScrollBar* bar = verticalScrollBar();
    // 100 rows with 20 shown give a range of 0 to 80, so the last page ends on the last row.
    bar->setRange(0, std::max(0, Rows() - RowsShown()));
    bar->setSingleStep(1);
    bar->setPageStep(RowsShown());
    QAbstractItemView::updateGeometries();
}

// The rows shown, each painted by the delegate in the state QListView gives it.
void LineListView::paintEvent(QPaintEvent*)
{
    if (!model())
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const int top = TopRow();
    // The extra row paints a row that is only partly shown at the bottom.
    const int end = std::min(Rows(), top + viewport()->height() / rowHeight_ + 1);
    for (int row = top; row < end; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = visualRect(index);
        // The view's state is taken once and restored for each row, so one row's selected or focus
        // flags do not carry over to the next.
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void LineListView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
}

void LineListView::scrollContentsBy(int, int)
{
    // Nothing is shifted by pixels: rows are placed from TopRow, so the whole viewport is
    // repainted.
    viewport()->update();
}

void LineListView::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseMoveEvent(event);
}

void LineListView::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseReleaseEvent(event);
}

void LineListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void LineListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
}

void LineListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

// A screen reader hears which row has the keyboard, by its number.
void LineListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void LineListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive())
        for (const QModelIndex& index : selected.indexes()) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(index.row());
            QAccessible::updateAccessibility(&event);
        }
    QAbstractItemView::selectionChanged(selected, deselected);
}

QSize LineListView::viewportSizeHint() const
{
    return QAbstractItemView::viewportSizeHint();
}

} // namespace zrlwindow
