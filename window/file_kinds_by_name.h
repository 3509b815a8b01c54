#pragma once
// Icons and type names for the file dialogs, told by a file's name alone. Qt
// tells them by reading the first bytes of every file listed, and a file
// such as /proc/kmsg gives none until the system has something to say: the
// dialog would wait on it for good.

#include <QFileIconProvider>

namespace zrlwindow {

class FileKindsByName : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;
};

} // namespace zrlwindow
