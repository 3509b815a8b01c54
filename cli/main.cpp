// zrlconv-cli: converts ZRL 2 records into ZRL 1 lines from the command line.

#include "arguments.h"
#include "batch_command.h"
#include "convert_command.h"
#include "signal_cleanup.h"

#include "conversion/errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <system_error>

namespace {

// Writes text to standard output; a text that cannot be written whole is
// reported, with status 2.
int Print(const char* text)
{
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return zrlcli::kConverted;
    const std::string reason = std::system_category().message(errno);
    std::fprintf(stderr, "zrlconv-cli: Cannot write standard output: %s\n", reason.c_str());
    return zrlcli::kFailed;
}

} // namespace

int main(int argc, char** argv)
{
    const zrlcli::ParsedCommandLine parsed = zrlcli::ParseCommandLine(argc, argv);
    if (parsed.help)
        return Print(zrlcli::UsageText());
    if (parsed.version)
        return Print("zrlconv-cli " ZRLCONV_VERSION "\n");
    if (parsed.wrong) {
        if (!parsed.error.empty())
            std::fprintf(stderr, "zrlconv-cli: %s\n", parsed.error.c_str());
        std::fputs("Try 'zrlconv-cli --help' for more information.\n", stderr);
        return zrlcli::kFailed;
    }
    // Beyond the file size limit (ulimit -f) a write then fails and is
    // reported, its temporary file removed, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        zrl::TemporaryFileWatch& temporaryFiles = zrlcli::RemoveTemporaryFilesOnSignals();
        if (parsed.batch)
            return zrlcli::RunBatch(*parsed.batch, temporaryFiles);
        return zrlcli::RunConversion(parsed.arguments, temporaryFiles);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zrlconv-cli: %s\n", zrl::ReportText(error.what()).c_str());
        return zrlcli::kFailed;
    }
}
