#pragma once
// A layout that keeps each widget where it stands at the layout's smallest
// size, and moves the widget's edges by shares of whatever width and height
// the parent has beyond that.

#include <QLayout>
#include <QList>
#include <QRect>

namespace zrlwindow {

class AnchoredLayout : public QLayout {
public:
    // How much of the extra width (left and right edges) or height (top and
    // bottom edges) an edge moves by.
    enum class Share { None, Half, Whole };
    struct Edges {
        Share left = Share::None;
        Share top = Share::None;
        Share right = Share::None;
        Share bottom = Share::None;
    };

    // The layout of parent, which is never smaller than smallest.
    AnchoredLayout(QWidget* parent, QSize smallest);
    ~AnchoredLayout() override;

    // Puts widget at place at the smallest size; beyond it its edges move as
    // edges says. Two edges with the same share of the same extra move alike,
    // so a gap between widgets stays as it is.
    void Add(QWidget* widget, const QRect& place, Edges edges);

    // An item added without a place stays at the top left, at its size hint.
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placed {
        QLayoutItem* item;
        QRect place;
        Edges edges;
    };
    QList<Placed> placed_;
    QSize smallest_;
};

} // namespace zrlwindow
