#include "line_list_model.h"

#include <QSize>

#include <string_view>

namespace zrlwindow {

LineListModel::LineListModel(zrl::LineList& lines, QObject* parent)
    : QAbstractListModel(parent), lines_(lines), rows_(lines.Count())
{
    lines_.SetChangeListener([this] { listChanged(); });
}

LineListModel::~LineListModel()
{
    lines_.SetChangeListener({});
}

int LineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

// Inside an open change batch the list may be shorter than the rows the view
// knows, and nothing may throw back into a paint.
QVariant LineListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.row() >= lines_.Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        try {
            return ShownText(index.row());
        } catch (...) {
            return {};
        }
    case Qt::SizeHintRole:
        return QSize(1, kRowHeight);
    default:
        return {};
    }
}

// A line of megabytes would take the view minutes to lay out; windows-1250
// has one byte per character, so cutting the bytes cuts no character.
QString LineListModel::ShownText(int row) const
{
    const std::string_view line = lines_.Line(row);
    if (line.size() <= kShownCharacters)
        return QString::fromStdString(zrl::Windows1250ToUtf8(line));
    return QString::fromStdString(zrl::Windows1250ToUtf8(line.substr(0, kShownCharacters))) + QChar(0x2026);
}

// Lines replaced in place keep the view's selection; a list that grew or
// shrank is shown anew.
void LineListModel::listChanged()
{
    if (lines_.Count() == rows_) {
        if (rows_ > 0)
            emit dataChanged(index(0), index(rows_ - 1), {Qt::DisplayRole});
        return;
    }
    beginResetModel();
    rows_ = lines_.Count();
    endResetModel();
}

} // namespace zrlwindow
