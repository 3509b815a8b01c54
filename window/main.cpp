// ZRLConv: the window that converts ZRL 2 records into ZRL 1.
//
//   zrlconv [FILE]    FILE, a ZRL 2 record, is opened at start

#include "application_setup.h"
#include "conversion/errors.h"
#include "tfmain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Qt's messages while it connects to the display: held back until the start
// has succeeded, so that a failed start says one line instead of Qt's
// several and its abort. A message handler is a plain function, so they wait
// here.
QStringList heldBackMessages;

void StartMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldBackMessages << qFormatLogMessage(type, context, text);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const std::string line = display == nullptr || *display == '\0'
        ? "zrlconv: the window needs a display, and DISPLAY is not set\n"
        : "zrlconv: cannot show the window on display " + std::string(display) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1); // within Qt's start, where nothing is left to tidy up
}

void EndStartMessages(QtMessageHandler previous)
{
    qInstallMessageHandler(previous);
    for (const QString& message : std::as_const(heldBackMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    heldBackMessages.clear();
}

} // namespace

int main(int argc, char** argv)
{
    const QtMessageHandler qtMessages = qInstallMessageHandler(StartMessages);
    QApplication application(argc, argv);
    EndStartMessages(qtMessages);
    QApplication::setApplicationName(QStringLiteral("ZRLConv"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Converts ZRL 2 records into ZRL 1."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the ZRL 2 record to open at start"),
                                 QStringLiteral("[FILE]"));
    parser.process(application);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(2);

    InstallCzechTranslation(application);
    AddTahomaWhereMissing();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zrlconv.svg")));
    try {
        TFMain FMain;
        FMain.show();
        if (!parser.positionalArguments().isEmpty()) {
            const QString fileName = parser.positionalArguments().constFirst();
            QMetaObject::invokeMethod(&FMain, [&FMain, fileName] { FMain.OpenFile(fileName); }, Qt::QueuedConnection);
        }
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QString::fromUtf8(zrl::ReportText(error.what())));
        return 1;
    }
}
