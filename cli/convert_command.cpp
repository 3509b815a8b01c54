#include "convert_command.h"

#include "file_names.h"
#include "quoted_name.h"
#include "record_results.h"

#include "conversion/errors.h"
#include "conversion/file_contents.h"
#include "conversion/line_reader.h"
#include "conversion/record_conversion.h"
#include "conversion/result_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace zrlcli {

namespace {

Outcome Refused(const std::string& report, bool target)
{
    return {kFailed, report, target};
}

// Why the results must not go where the command line sends them, if they
// must not: a save puts a new file in place of the old one, so writing over
// the INPUT, a ZRL 2 record, other XML or the other result would lose it.
// Only OUTPUT refused as a record points to the batch form: that is what
// "zrlconv-cli *.zrl2" meets.
std::optional<Outcome> Refusal(const std::string& inputName, const Destination& output,
                               const std::optional<Destination>& pairs)
{
    const FileIdentity input = IdentityOf(inputName, DescriptorNamed(inputName, STDIN_FILENO));
    for (const Destination* destination : {&output, pairs ? &*pairs : nullptr}) {
        if (!destination || !destination->identity.regular)
            continue;
        if (destination->identity == input && destination->descriptor)
            return Refused("not writing to " + DisplayName(*destination) + ": it is the INPUT", false);
        if (destination->identity == input)
            return Refused("not writing over " + QuotedName(destination->name) + ": it is the INPUT", false);
        if (destination->descriptor)
            continue;
        const bool isOutput = destination == &output;
        switch (zrl::ContentsOf(destination->name)) {
        case zrl::Contents::Zrl2Record:
            return Refused("not writing over " + QuotedName(destination->name) + ": it is a ZRL 2 record", isOutput);
        case zrl::Contents::OtherXml:
            return Refused("not writing over " + QuotedName(destination->name) + ": it holds XML, not ZRL 1 lines",
                           isOutput);
        case zrl::Contents::Other:
            break;
        }
    }
    // Two descriptors only add to what they are open on; a device takes both.
    const bool bothDescriptors = output.descriptor && pairs && pairs->descriptor;
    if (pairs && !bothDescriptors && (output.identity.regular || !output.identity.exists) &&
        output.identity == pairs->identity)
        return Refused("OUTPUT and PAIRS are the same file: " + QuotedName(pairs->name), false);
    return std::nullopt;
}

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

// The message with the file's name shown as messages show names, and the
// system's reason after it, when there is one.
std::string MessageOf(const zrl::FileError& error)
{
    const std::string_view what = error.what();
    const std::string message = std::string(what.substr(0, what.size() - error.FileName().size())) + NameIn(error);
    if (error.SystemError() == 0)
        return zrl::ReportText(message);
    return message + ": " + std::system_category().message(error.SystemError());
}

// What a user may do when OUTPUT is a file they may write, in a folder they
// may not: a safe save needs a new file in the folder; the shell's > writes
// into the file itself.
std::string LockedFolderHint(const Arguments& arguments, const Destination& output)
{
    std::string folder = std::filesystem::path(zrl::FileSave::TargetOf(output.name)).parent_path();
    if (folder.empty())
        folder = ".";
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
           error.FileName() == output.name && output.identity.regular && access(output.name.c_str(), W_OK) == 0;
}

Outcome Convert(const Arguments& arguments, zrl::TemporaryFileWatch& watch)
{
    const Destination outputTo = DestinationOf(arguments.output);
    std::optional<Destination> pairsTo;
    if (arguments.pairs)
        pairsTo = DestinationOf(*arguments.pairs);
    if (std::optional<Outcome> refusal = Refusal(arguments.input, outputTo, pairsTo))
        return *refusal;

    std::optional<zrl::LineReader> input;
    std::optional<RecordResults> results;
    std::optional<zrl::RecordConversion> run;
    // Failures while converting are placed at the input line the run stopped
    // at; those of files name their file in the message.
    const auto failed = [&](ExitStatus status, const std::string& message) {
        if (!run)
            return Outcome{status, message, false, true};
        const std::optional<std::int32_t> line = run->StoppedAt();
        return Outcome{status, QuotedName(arguments.input) + (line ? ":" + std::to_string(*line + 1) : "") + ": " + message};
    };
    try {
        if (const std::optional<int> descriptor = DescriptorNamed(arguments.input, STDIN_FILENO))
            input.emplace(*descriptor, arguments.input);
        else
            input.emplace(arguments.input);

        // The record streams through: its ZRL 1 lines go to their file as
        // they are made, which takes the place of OUTPUT only once the whole
        // record has converted.
        results.emplace(outputTo, pairsTo, watch);
        run.emplace(*input, results->Output(), results->Pairs());
        if (!run->ConvertRecord())
            return failed(kNotARecord, "Chyba konverze");
        results->Commit();
        return {};
    } catch (const zrl::FileError& error) {
        Outcome outcome{kFailed, MessageOf(error)};
        if (InLockedFolder(error, outputTo))
            outcome.report += LockedFolderHint(arguments, outputTo);
        outcome.outOfDescriptors = error.SystemError() == EMFILE || error.SystemError() == ENFILE;
        return outcome;
    } catch (const zrl::Error& error) {
        return failed(kFailed, zrl::ReportText(error.what()));
    } catch (const std::bad_alloc&) {
        Outcome outcome = failed(kFailed, zrl::ReportText(zrl::kOutOfMemoryMessage));
        outcome.outOfMemory = true;
        return outcome;
    } catch (const std::exception& error) {
        // Whatever else stops a record, the text decoder's failure say, is
        // still a message and a status, never an abort.
        return failed(kFailed, zrl::ReportText(error.what()));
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
        return {kFailed, zrl::ReportText(zrl::kOutOfMemoryMessage), false, true, true};
    }
}

std::string ReportLine(const Outcome& outcome, bool batchHint)
{
    std::string line = "zrlconv-cli: " + outcome.report;
    if (batchHint && outcome.refusedTarget)
        line += std::string(" (") + kBatchHint + ")";
    return line + "\n";
}

ExitStatus RunConversion(const Arguments& arguments, zrl::TemporaryFileWatch& watch)
{
    const Outcome outcome = ConvertRecordFile(arguments, watch);
    if (outcome.status != kConverted)
        std::fputs(ReportLine(outcome, true).c_str(), stderr);
    return outcome.status;
}

} // namespace zrlcli
