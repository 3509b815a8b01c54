#pragma once
// The window's file dialogs: Qt's own rather than the desktop's, so that they
// speak Czech whatever the system's language and tell a file's kind by its
// name alone; in the detailed view, with sizes and dates in the
// application's locale, and open large enough for their columns.

class QAbstractFileIconProvider;
class QFileDialog;

namespace zrlwindow {

// Makes dialog one of the window's; kinds tells the files' icons and types
// and must outlive the dialog.
void SetUpFileDialog(QFileDialog& dialog, QAbstractFileIconProvider& kinds);

} // namespace zrlwindow
