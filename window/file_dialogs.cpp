#include "file_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QListView>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace zrlwindow {

namespace {

// The columns of Qt's file system model.
enum Column { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn };

// The dialog's rows with sizes and dates in the application's locale: Qt
// writes them in the system's, whatever the application has chosen.
class LocalFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant shown = QIdentityProxyModel::data(index, role);
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || shown.toString().isEmpty())
            return shown; // folders have no size
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            return QLocale().formattedDataSize(files->size(file));
        case kDateColumn:
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        default:
            return shown;
        }
    }
};

// The widest of texts as a cell of view shows it, its margins included.
int CellWidth(const QAbstractItemView& view, const QStringList& texts)
{
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, view.fontMetrics().horizontalAdvance(text));
    return widest + 2 * margin;
}

// What a column of the details shows at its widest, or near it.
QStringList WidestCells(Column column)
{
    const QLocale locale;
    QStringList cells;
    switch (column) {
    case kSizeColumn:
        for (const qint64 size : {Q_INT64_C(1023), Q_INT64_C(1023) << 10, Q_INT64_C(1023) << 20, Q_INT64_C(1023) << 30})
            cells << locale.formattedDataSize(size);
        break;
    case kTypeColumn:
        for (const char* kind : {"text/plain", "application/xml", "application/octet-stream", "application/x-zrl2"})
            cells << QMimeDatabase().mimeTypeForName(QString::fromLatin1(kind)).comment();
        break;
    case kDateColumn:
        cells << locale.toString(QDateTime(QDate(2028, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
        break;
    case kNameColumn:
        break;
    }
    return cells;
}

// Widens the detail columns to what they show, the sidebar to its places,
// and the dialog to both.
void FitColumns(QFileDialog& dialog)
{
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!files || !places || !splitter)
        return; // not Qt's own dialog after all
    QHeaderView* header = files->header();
    for (const Column column : {kSizeColumn, kTypeColumn, kDateColumn})
        header->resizeSection(column, std::max(header->sectionSizeHint(column), CellWidth(*files, WidestCells(column))));

    const int placesWidth = places->sizeHintForColumn(0) + 2 * places->frameWidth();
    const int filesWidth = header->length() + 2 * files->frameWidth() + files->verticalScrollBar()->sizeHint().width();
    dialog.resize(dialog.sizeHint());
    dialog.layout()->activate();
    const int missing = placesWidth + splitter->handleWidth() + filesWidth - splitter->width();
    if (missing > 0) {
        dialog.resize(dialog.width() + missing, dialog.height());
        dialog.layout()->activate();
    }
    splitter->setSizes({placesWidth, splitter->width() - splitter->handleWidth() - placesWidth});
}

} // namespace

void SetUpFileDialog(QFileDialog& dialog, QAbstractFileIconProvider& kinds)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&kinds);
    dialog.setProxyModel(new LocalFileDetails(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    FitColumns(dialog);
}

} // namespace zrlwindow
