#pragma once
// What the application needs before its window is built, whatever the
// machine is set up for.

class QApplication;

// Qt's own texts (file dialogs, message-box buttons) in Czech, whatever the
// locale, when Qt's Czech translation is installed.
void InstallCzechTranslation(QApplication& application);

// Makes Tahoma, regular and bold, available to the window: from the system
// when it has the face, otherwise from Debian's fonts-wine folder.
void AddTahomaWhereMissing();
