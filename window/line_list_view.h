#pragma once
// A list view of record lines: one row per line, all rows alike in height.
// A row's place is worked out from its number
// instead of laid out: QListView's own layout keeps two numbers for every
// row, 160 MB for two lists of ten million lines. It stays a QListView for
// the rest, as a screen reader sees it too.

#include <QListView>

namespace zrlwindow {

class LineListView : public QListView {
public:
    // Rows are rowHeight pixels high.
    LineListView(int rowHeight, QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    void reset() override;
    // Typing does not search the rows: lines begin alike ("<" or a date), and
    // searching a large record's millions of rows would hold the window for
    // seconds a key.
    void keyboardSearch(const QString&) override {}

protected:
    // Rows are placed from the top row shown, the scroll bar's value.
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override { return 0; }
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QSize viewportSizeHint() const override;

private:
    int Rows() const;
    int TopRow() const;
    // Rows the viewport shows whole, at least one.
    int RowsShown() const;

    int rowHeight_;
};

} // namespace zrlwindow
