// ZRLConv: the window that converts ZRL 2 records into ZRL 1.

#include "conversion/errors.h"
#include "tfmain.h"

#include <QApplication>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: zrlconv [OPTION]\n"
    "Open a ZRL 2 record, convert it into ZRL 1 lines and save them, in a window.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n";

// The exit status of --help or --version, answered on standard output before
// the window needs a display; nothing when neither is asked for.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv)
{
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        const char* answer = nullptr;
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help")
            answer = kUsage;
        else if (argument == "-v" || argument == "--version")
            answer = "zrlconv " ZRLCONV_VERSION "\n";
        if (answer) {
            if (std::fputs(answer, stdout) >= 0 && std::fflush(stdout) == 0)
                return 0;
            std::fprintf(stderr, "zrlconv: standard output: %s\n", std::strerror(errno));
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv))
        return *status;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZRLConv"));
    try {
        TFMain FMain;
        FMain.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QString::fromUtf8(zrl::ReportText(error.what())));
        return 1;
    }
}
