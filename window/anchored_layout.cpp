/*
 * Places each item at a fixed rectangle chosen for the layout's smallest size. When the parent is
 * larger, each of the item's four edges moves by none, half or all of the extra width or height.
 * The layout owns the QLayoutItems held in placed_ and deletes them when it is destroyed.
 */
#include "anchored_layout.h"

#include <QWidget>

#include <algorithm>

namespace zrlwindow {

namespace {

// Half rounds down: 7 extra pixels move an edge by 3, and the same 3 for every Half edge, so edges
// with the same share stay aligned.
int Moved(AnchoredLayout::Share share, int extra)
{
    switch (share) {
    case AnchoredLayout::Share::Half:
        return extra / 2;
    case AnchoredLayout::Share::Whole:
        return extra;
    case AnchoredLayout::Share::None:
        break;
    }
    return 0;
}

} // namespace

AnchoredLayout::AnchoredLayout(QWidget* parent, QSize smallest) : QLayout(parent), smallest_(smallest)
{
    // With no margins, places count from the top left of the layout's rectangle.
    setContentsMargins(0, 0, 0, 0);
}

AnchoredLayout::~AnchoredLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AnchoredLayout::Add(QWidget* widget, const QRect& place, Edges edges)
{
    addChildWidget(widget);
    widget->setGeometry(place);
    // The QWidgetItem made here belongs to the layout and is deleted in the destructor.
    placed_.append({new QWidgetItem(widget), place, edges});
    invalidate();
}

void AnchoredLayout::addItem(QLayoutItem* item)
{
    placed_.append({item, QRect(QPoint(), item->sizeHint()), {}});
}

QLayoutItem* AnchoredLayout::itemAt(int index) const
{
    return index >= 0 && index < placed_.size() ? placed_[index].item : nullptr;
}

QLayoutItem* AnchoredLayout::takeAt(int index)
{
    if (index < 0 || index >= placed_.size())
        return nullptr;
    return placed_.takeAt(index).item;
}

int AnchoredLayout::count() const
{
    return static_cast<int>(placed_.size());
}

QSize AnchoredLayout::sizeHint() const
{
    return smallest_;
}

QSize AnchoredLayout::minimumSize() const
{
    return smallest_;
}

void AnchoredLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Below the smallest size the extra is 0, so nothing shrinks. For example, a place 100 wide
    // with only its right edge set to Whole becomes 150 wide when the parent is 50 pixels wider
    // than the smallest width.
    const int extraWidth = std::max(0, rect.width() - smallest_.width());
    const int extraHeight = std::max(0, rect.height() - smallest_.height());
    for (const Placed& placed : std::as_const(placed_)) {
        const Edges& edges = placed.edges;
        const QRect place = placed.place
                                .adjusted(Moved(edges.left, extraWidth), Moved(edges.top, extraHeight),
                                          Moved(edges.right, extraWidth), Moved(edges.bottom, extraHeight))
                                .translated(rect.topLeft());
        // A widget goes exactly there, whatever its size policy would make of it.
        if (QWidget* widget = placed.item->widget())
            widget->setGeometry(place);
        else
            placed.item->setGeometry(place);
    }
}

} // namespace zrlwindow
