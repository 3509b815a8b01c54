#include "convert_command.h"

#include "destinations.h"
#include "quoted_name.h"
#include "record_results.h"
#include "report.h"
#include "system.h"

#include "conversion/errors.h"
#include "conversion/file_names.h"
#include "conversion/line_reader.h"
#include "conversion/record_conversion.h"
#include "conversion/result_file.h"

#include <cerrno>
#include <new>
#include <optional>
#include <variant>

namespace zrlcli {

namespace {

// How a file error names its file: quoted, the folder of a temporary file
// alone, and "-" as standard output when writing fails.
std::string NameIn(const zrl::FileError& error)
{
    const std::string& name = error.FileName();
    if (name.ends_with(zrl::kTemporaryFileNote))
        return QuotedName(std::string_view(name).substr(0, name.size() - zrl::kTemporaryFileNote.size())) +
               std::string(zrl::kTemporaryFileNote);
    if (name == kStandardStream && !dynamic_cast<const zrl::EFOpenError*>(&error))
        return "standard output";
    return QuotedName(name);
}

// zrlconv-cli's file messages end with the system's reason, and quote names.
const zrl::FailureWording kWording{.systemReason = true, .fileName = NameIn};

// What a user may do when OUTPUT is a file they may write, in a folder they
// may not: a safe save needs a new file in the folder; the shell's > writes
// into the file itself.
std::string LockedFolderHint(const Arguments& arguments, const Destination& output)
{
    const std::string folder = zrl::FolderOf(zrl::SaveTargetOf(output.name).value_or(output.name));
    std::string command = "zrlconv-cli ";
    if (arguments.pairs)
        command += "--pairs " + QuotedName(*arguments.pairs) + " ";
    if (arguments.input.starts_with('-') && arguments.input != kStandardStream)
        command += "-- ";
    command += QuotedName(arguments.input) + " > " + QuotedName(output.name);
    return " (saving safely needs a new file in the folder " + QuotedName(folder) +
           "; to write into the file itself: " + command + ")";
}

// Whether error is that of a save of OUTPUT, a file the user may write, that
// could not create its temporary file for want of permission.
bool InLockedFolder(const zrl::FileError& error, const Destination& output)
{
    return dynamic_cast<const zrl::EFCreateError*>(&error) && error.SystemError() == EACCES && !output.descriptor &&
           error.FileName() == output.name && output.identity.regular && MayWrite(output.name);
}

Outcome Convert(const Arguments& arguments, zrl::TemporaryFileWatch& watch)
{
    const std::variant<Destinations, Refusal> checked = CheckedDestinations(arguments);
    if (const Refusal* refusal = std::get_if<Refusal>(&checked))
        return {.status = kFailed, .report = refusal->report, .refusedTarget = refusal->overRecord};
    const Destinations& destinations = std::get<Destinations>(checked);

    std::optional<zrl::LineReader> input;
    std::optional<RecordResults> results;
    std::optional<zrl::RecordConversion> run;
    // Failures while converting are placed at the input line the run stopped
    // at; those of files name their file in the message.
    const auto failed = [&](ExitStatus status, const std::string& message) {
        if (!run)
            return Outcome{.status = status, .report = message, .anonymous = true};
        const std::optional<std::int32_t> line = run->StoppedAt();
        return Outcome{.status = status, .report = QuotedName(arguments.input) +
                                                   (line ? ":" + std::to_string(*line + 1) : "") + ": " + message};
    };
    try {
        if (const std::optional<int> descriptor = DescriptorNamed(arguments.input, kStandardInput))
            input.emplace(*descriptor, arguments.input);
        else
            input.emplace(arguments.input);

        // The record streams through: its ZRL 1 lines go to their file as
        // they are made, which takes the place of OUTPUT only once the whole
        // record has converted.
        results.emplace(destinations, watch);
        run.emplace(*input, results->Output(), results->Pairs());
        if (!run->ConvertRecord())
            return failed(kNotARecord, "Chyba konverze");
        results->Commit();
        return {};
    } catch (const zrl::FileError& error) {
        Outcome outcome{.status = kFailed,
                        .report = zrl::DescribeFailure(error, kWording),
                        .outOfDescriptors = error.SystemError() == EMFILE || error.SystemError() == ENFILE};
        if (InLockedFolder(error, destinations.output))
            outcome.report += LockedFolderHint(arguments, destinations.output);
        return outcome;
    } catch (const std::exception& error) {
        Outcome outcome = failed(kFailed, zrl::DescribeFailure(error));
        outcome.outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
        return outcome;
    }
}

} // namespace

Outcome ConvertRecordFile(const Arguments& arguments, zrl::TemporaryFileWatch& watch)
{
    try {
        return Convert(arguments, watch);
    } catch (...) {
        // Composing the report itself ran out of memory; this one is too
        // short to need any.
        return {.status = kFailed,
                .report = zrl::DescribeFailure(std::bad_alloc()),
                .anonymous = true,
                .outOfMemory = true};
    }
}

std::string Message(const Outcome& outcome, bool batchHint)
{
    if (batchHint && outcome.refusedTarget)
        return outcome.report + " (" + kBatchHint + ")";
    return outcome.report;
}

ExitStatus RunConversion(const Arguments& arguments, zrl::TemporaryFileWatch& watch)
{
    const Outcome outcome = ConvertRecordFile(arguments, watch);
    if (outcome.status != kConverted)
        Report(Message(outcome, true));
    return outcome.status;
}

} // namespace zrlcli
