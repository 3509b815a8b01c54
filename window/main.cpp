// ZRLConv: the window that converts ZRL 2 records into ZRL 1.
//
//   zrlconv [FILE]    FILE, a ZRL 2 record, is opened at start

#include "application_setup.h"
#include "conversion/errors.h"
#include "conversion/program_answers.h"
#include "tfmain.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kProgram = "zrlconv";

constexpr const char* kUsage =
    "Usage: zrlconv [OPTION] [FILE]\n"
    "Open a ZRL 2 record, convert it into ZRL 1 lines and save them, in a window.\n"
    "FILE, a ZRL 2 record, is opened at start.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

// The exit status of --help or --version, answered on standard output before
// the window needs a display; nothing when neither is asked for.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv)
{
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help")
            return zrl::AnswerOnStandardOutput(kProgram, kUsage);
        if (argument == "--version")
            return zrl::AnswerOnStandardOutput(kProgram, zrl::VersionText(kProgram));
    }
    return std::nullopt;
}

// What the command line asks for besides Qt's own options.
struct CommandLine {
    std::optional<std::string> file; // the record to open at start
    std::string error;               // why the command line is wrong; empty when it is right
};

CommandLine ReadCommandLine(int argc, char** argv)
{
    CommandLine commandLine;
    bool optionsEnded = false;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            commandLine.error = "unknown option " + argument;
            return commandLine;
        } else if (commandLine.file) {
            commandLine.error = "only one FILE can be opened";
            return commandLine;
        } else {
            commandLine.file = argument;
        }
    }
    return commandLine;
}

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
    if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv))
        return *status;

    const QtMessageHandler qtMessages = qInstallMessageHandler(StartMessages);
    QApplication application(argc, argv);
    EndStartMessages(qtMessages);
    QApplication::setApplicationName(QStringLiteral("ZRLConv"));

    // Qt has taken its own options, such as -style, out of the arguments.
    const CommandLine commandLine = ReadCommandLine(argc, argv);
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "zrlconv: %s\nTry 'zrlconv --help' for more information.\n", commandLine.error.c_str());
        return 2;
    }
#ifdef SIGXFSZ
    // Beyond the file size limit (ulimit -f) a save then fails and is
    // reported instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    zrlwindow::SpeakCzech(application);
    zrlwindow::AddTahomaWhereMissing();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zrlconv.svg")));
    try {
        zrlwindow::TFMain FMain;
        FMain.show();
        if (commandLine.file) {
            // The name's bytes as given: a name in an old code page is still the file's.
            const std::string fileName = *commandLine.file;
            QMetaObject::invokeMethod(&FMain, [&FMain, fileName] { FMain.OpenFile(fileName); }, Qt::QueuedConnection);
        }
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QString::fromUtf8(zrl::DescribeFailure(error)));
        return 1;
    }
}
