#include "properties.h"

#include "require.h"

#include "conversion/line_list.h"
#include "conversion_runs.h"
#include "line_lists.h"

#include <string>
#include <string_view>
#include <vector>

namespace zrlfuzz {

namespace {

using zrltest::LinesOf;
using zrltest::RunResult;
using Ending = RunResult::Ending;

std::string JoinedWithCrLf(const zrl::LineList& list)
{
    std::string text;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        text.append(list.Line(i)).append("\r\n");
    return text;
}

// One run on fresh output lists; every way it may end is one of the named
// ones, and it says where it stopped.
RunResult Convert(zrl::LineList& input)
{
    const RunResult result = zrltest::ListRun(input);
    const std::optional<std::int32_t> stopped = result.stoppedAt;
    switch (result.ending) {
    case Ending::Converted:
    case Ending::ListIndex:
        Require(!stopped, "a whole run and a list index error name no line");
        break;
    case Ending::NotARecord:
        Require(stopped && *stopped >= 0 && *stopped <= 3, "a failed check names a prologue line");
        break;
    case Ending::Range:
    case Ending::Convert:
        Require(stopped && *stopped >= 2 && *stopped < input.Count(), "an error names a line of the record");
        break;
    }
    for (std::int32_t i = 0; i < input.Count(); ++i)
        Require(input.Line(i).empty() || input.Line(i).front() != ' ', "every line is cleaned of leading spaces");
    return result;
}

} // namespace

void CheckRecord(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zrl::LineList input;
    input.SetText(bytes);

    // Written with CR LF and split again, the lines come back the same.
    const std::vector<std::string> lines = LinesOf(input);
    zrl::LineList again;
    again.SetText(JoinedWithCrLf(input));
    Require(LinesOf(again) == lines, "splitting what was written gives the same lines");
    for (const std::string& line : lines)
        Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos, "no line holds a break");

    // A reader hands out the lines of the list, cleaned, whatever its buffer.
    zrl::LineList cleaned;
    cleaned.SetText(bytes);
    zrl::CleanLeadingSpaces(cleaned);
    for (const std::size_t bufferSize : {std::size_t{1}, 2 + size % 17}) {
        const zrltest::BytesDescriptor file(bytes);
        zrl::LineReader reader(file.fd(), "record", bufferSize);
        std::vector<std::string> read;
        for (std::string_view line; reader.NextLine(line);)
            read.emplace_back(line);
        Require(read == LinesOf(cleaned), "a reader hands out the lines a list holds, cleaned");
    }

    const RunResult first = Convert(input);
    // The cleaned record converts the same way a second time.
    const RunResult second = Convert(input);
    Require(first == second, "converting the cleaned record again gives the same result");

    // Streamed through a buffer, whatever its size, the record converts as
    // the list does, and reading stops where the list's run stopped.
    for (const std::size_t bufferSize : {2 + size % 13, std::size_t{1} << 20})
        Require(zrltest::StreamRun(bytes, bufferSize) == first, "the stream converts as the list does");

    // A converted record's own output is a record too, of whatever shape.
    if (first.ending == Ending::Converted) {
        zrl::LineList output;
        for (const std::string& line : first.output)
            output.Append(line);
        Convert(output);
    }
}

} // namespace zrlfuzz
