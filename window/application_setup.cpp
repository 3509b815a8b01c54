/*
 * Prepares the application before its window exists. It sets a Czech default locale, installs Qt's
 * Czech translation where it can be loaded, and loads Tahoma from fonts-wine's folder when the
 * system lacks it.
 */
#include "application_setup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zrlwindow {

namespace {

// Debian's fonts-wine keeps its metric-compatible Tahoma here, in a folder
// fontconfig does not search.
const char* const kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

} // namespace

void SpeakCzech(QApplication& application)
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    // The application owns the translator, so it lasts as long as Qt translates; it is deleted
    // here when the file cannot be loaded.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

void AddTahomaWhereMissing()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        return;
    for (const char* file : kTahomaFiles)
        QFontDatabase::addApplicationFont(QString::fromUtf8(file));
}

} // namespace zrlwindow
