// zrlconv-cli: converts ZRL 2 records into ZRL 1 lines from the command line.

#include "arguments.h"
#include "batch_command.h"
#include "convert_command.h"
#include "report.h"
#include "signal_cleanup.h"
#include "system.h"

#include "conversion/errors.h"
#include "conversion/program_answers.h"

#include <exception>

int main(int argc, char** argv)
{
    constexpr const char* kProgram = "zrlconv-cli";
    zrlcli::PrepareProcess();
    const zrlcli::ParsedCommandLine parsed = zrlcli::ParseCommandLine(zrlcli::CommandLineArguments(argc, argv));
    // Help and version are checked before a wrong command line, so they win when both are set.
    if (parsed.help)
        return zrl::AnswerOnStandardOutput(kProgram, zrlcli::UsageText());
    if (parsed.version)
        return zrl::AnswerOnStandardOutput(kProgram, zrl::VersionText(kProgram));
    if (parsed.wrong) {
        // A wrong command line with no message prints only the hint and exits with kFailed.
        if (!parsed.error.empty())
            zrlcli::Report(parsed.error);
        zrlcli::WriteToStandardError("Try 'zrlconv-cli --help' for more information.\n");
        return zrlcli::kFailed;
    }
    try {
        // The watch returned here is passed to every conversion, which tells it of each temporary
        // file.
        zrl::TemporaryFileWatch& temporaryFiles = zrlcli::RemoveTemporaryFilesOnSignals();
        if (parsed.batch)
            return zrlcli::RunBatch(*parsed.batch, temporaryFiles);
        return zrlcli::RunConversion(parsed.arguments, temporaryFiles);
    } catch (const std::exception& error) {
        zrlcli::Report(zrl::DescribeFailure(error));
        return zrlcli::kFailed;
    }
}
