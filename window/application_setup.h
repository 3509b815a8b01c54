#pragma once
// What the application needs before its window is built, whatever the
// machine is set up for.

class QApplication;

namespace zrlwindow {

// Czech whatever the system's locale: Qt's own texts (file dialogs,
// message-box buttons) when Qt's Czech translation is installed, and numbers,
// dates and the names of file types in the application's locale.
void SpeakCzech(QApplication& application);

// Makes Tahoma, regular and bold, available to the window: from the system
// when it has the face, otherwise from Debian's fonts-wine folder.
void AddTahomaWhereMissing();

} // namespace zrlwindow
