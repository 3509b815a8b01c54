#include "file_kinds_by_name.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace zrlwindow {

QIcon FileKindsByName::icon(const QFileInfo& info) const
{
    return icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

// Named as the MIME database names them, in the application's language: Qt's
// own word for a folder has no translation.
QString FileKindsByName::type(const QFileInfo& info) const
{
    if (!info.isFile() && !info.isDir())
        return QFileIconProvider::type(info); // told without reading
    const QMimeDatabase kinds;
    const QMimeType kind = info.isDir() ? kinds.mimeTypeForName(QStringLiteral("inode/directory"))
                                        : kinds.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return kind.comment().isEmpty() ? kind.name() : kind.comment();
}

} // namespace zrlwindow
