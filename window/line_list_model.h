#pragma once
// Shows a LineList in a list view, one row per line, decoded from windows-1250
// as rows come into view; the list keeps its bytes.

#include "conversion/line_list.h"
#include "conversion/windows1250.h"

#include <QAbstractListModel>

#include <cstddef>

namespace zrlwindow {

class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Rows are this many pixels high, all of them.
    static constexpr int kRowHeight = 13;
    // A row shows at most this many characters of its line, then an ellipsis.
    static constexpr std::size_t kShownCharacters = 4000;

    // Follows lines until the model goes away; lines must outlive it.
    LineListModel(zrl::LineList& lines, QObject* parent = nullptr);
    ~LineListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Empty for a row the list no longer has (inside an open change batch).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void listChanged();
    QString ShownText(int row) const;

    zrl::LineList& lines_;
    int rows_ = 0;
};

} // namespace zrlwindow
