#include "convert_command.h"

#include "file_names.h"

#include "conversion/errors.h"
#include "conversion/line_list.h"
#include "conversion/record_conversion.h"

#include <unistd.h>

#include <cstdio>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace zrlcli {

namespace {

// Where one result goes: an open descriptor, or a file saved safely.
struct Destination {
    std::string name;
    std::optional<int> descriptor;
    FileIdentity identity;
};

Destination DestinationOf(const std::string& name)
{
    const std::optional<int> descriptor = DescriptorNamed(name, STDOUT_FILENO);
    return {name, descriptor, IdentityOf(name, descriptor)};
}

std::string DisplayName(const Destination& destination)
{
    return destination.name == kStandardStream ? "standard output" : destination.name;
}

Outcome Refused(const std::string& report, bool target)
{
    return {kFailed, report, target};
}

// Why the results must not go where the command line sends them, if they
// must not: a save puts a new file in place of the old one, so writing over
// the INPUT, a ZRL 2 record or the other result would lose it.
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
            return Refused("not writing over " + destination->name + ": it is the INPUT", true);
        if (!destination->descriptor && IsZrl2Record(destination->name))
            return Refused("not writing over " + destination->name + ": it is a ZRL 2 record", true);
    }
    // Two descriptors only add to what they are open on; a device takes both.
    const bool bothDescriptors = output.descriptor && pairs && pairs->descriptor;
    if (pairs && !bothDescriptors && (output.identity.regular || !output.identity.exists) &&
        output.identity == pairs->identity)
        return Refused("OUTPUT and PAIRS are the same file: " + pairs->name, false);
    return std::nullopt;
}

// The system's reason after the message, when there is one.
std::string MessageOf(const zrl::FileError& error)
{
    if (error.SystemError() == 0)
        return zrl::ReportText(error.what());
    return std::string(error.what()) + ": " + std::system_category().message(error.SystemError());
}

void WriteAndFlush(const zrl::LineList& lines, zrl::FileSave& save)
{
    lines.WriteToDescriptor(save.Descriptor(), save.Path());
    save.Flush();
}

// Both results are written whole and flushed before either takes the place
// of an existing file, and they take their places together, so a failure
// leaves every file as it was.
void Save(const Destination& outputTo, const std::optional<Destination>& pairsTo, const zrl::LineList& output,
          const zrl::LineList& pairs, zrl::TemporaryFileWatch& watch)
{
    std::optional<zrl::FileSave> outputSave;
    std::optional<zrl::FileSave> pairsSave;
    if (!outputTo.descriptor)
        outputSave.emplace(outputTo.name, &watch);
    if (pairsTo && !pairsTo->descriptor)
        pairsSave.emplace(pairsTo->name, &watch);

    std::vector<zrl::FileSave*> saves;
    if (outputSave) {
        WriteAndFlush(output, *outputSave);
        saves.push_back(&*outputSave);
    }
    if (pairsSave) {
        WriteAndFlush(pairs, *pairsSave);
        saves.push_back(&*pairsSave);
    }
    if (outputTo.descriptor)
        output.WriteToDescriptor(*outputTo.descriptor, outputTo.name);
    if (pairsTo && pairsTo->descriptor)
        pairs.WriteToDescriptor(*pairsTo->descriptor, pairsTo->name);
    zrl::CommitTogether(saves);
}

Outcome Convert(const Arguments& arguments, zrl::TemporaryFileWatch& watch)
{
    const Destination outputTo = DestinationOf(arguments.output);
    std::optional<Destination> pairsTo;
    if (arguments.pairs)
        pairsTo = DestinationOf(*arguments.pairs);
    if (std::optional<Outcome> refusal = Refusal(arguments.input, outputTo, pairsTo))
        return *refusal;

    zrl::LineList input;
    zrl::LineList output;
    zrl::LineList pairs;
    zrl::RecordConversion run(input, output, pairs);
    // Failures while converting are placed at the input line the run stopped
    // at; those of reading and saving name their file in the message.
    bool converting = false;
    const auto failed = [&](ExitStatus status, const std::string& message, bool namesAFile = false) {
        if (!converting)
            return Outcome{status, message, false, !namesAFile};
        const std::optional<std::int32_t> line = run.StoppedAt();
        return Outcome{status, arguments.input + (line ? ":" + std::to_string(*line + 1) : "") + ": " + message};
    };
    try {
        if (const std::optional<int> descriptor = DescriptorNamed(arguments.input, STDIN_FILENO))
            input.ReadFromDescriptor(*descriptor, arguments.input);
        else
            input.ReadFromFile(arguments.input);

        converting = true;
        if (!run.ConvertRecord())
            return failed(kNotARecord, "Chyba konverze");
        converting = false;

        Save(outputTo, pairsTo, output, pairs, watch);
        return {};
    } catch (const zrl::FileError& error) {
        return failed(kFailed, MessageOf(error), true);
    } catch (const zrl::Error& error) {
        return failed(kFailed, zrl::ReportText(error.what()));
    } catch (const std::bad_alloc&) {
        return failed(kFailed, zrl::ReportText(zrl::kOutOfMemoryMessage));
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
        return {kFailed, zrl::ReportText(zrl::kOutOfMemoryMessage), false, true};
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
