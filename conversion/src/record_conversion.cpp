/*
 * Converts one record by checking the XML declaration, the record start tag and the events start
 * tag in order. The world line becomes two lines through Zrl1Line and a blank line, and the
 * headquarters and events follow. Lines come from a LineSource, or from a LineList whose leading
 * spaces are cleaned first and which is then read through a list source. The index of the line
 * being read is kept, so a rejected or failing record reports where it stopped.
 */
#include "conversion/record_conversion.h"

#include "conversion/errors.h"
#include "conversion/scanner.h"
#include "conversion/text.h"
#include "conversion/time_stamp.h"
#include "zrl1_line.h"

#include <algorithm>

namespace zrl {

namespace {
constexpr std::string_view kRecordStart = "<record>";
constexpr std::string_view kEventsStart = "<events>";
} // namespace

RecordConversion::RecordConversion(LineSource& input, LineOutput& output, LineOutput& hqPairs)
    : input_(&input), output_(output), hqPairs_(hqPairs)
{
}

RecordConversion::RecordConversion(LineList& input, LineOutput& output, LineOutput& hqPairs)
    : cleanedFirst_(&input), input_(nullptr), output_(output), hqPairs_(hqPairs)
{
}

bool RecordConversion::ConvertRecord()
{
    // stoppedAt_ is cleared on each call and set only on a rejected record or a passing range or
    // convert error. Any other exception, such as running out of lines, leaves it empty.
    stoppedAt_.reset();
    if (cleanedFirst_) {
        CleanLeadingSpaces(*cleanedFirst_);
        input_ = &listSource_.emplace(*cleanedFirst_);
        nextLine_ = 0;
    }
    try {
        const bool converted = ConvertChecked();
        if (!converted)
            stoppedAt_ = readingLine_;
        return converted;
    } catch (const ERangeError&) {
        stoppedAt_ = readingLine_;
        throw;
    } catch (const EConvertError&) {
        stoppedAt_ = readingLine_;
        throw;
    }
}

std::string_view RecordConversion::ReadLine()
{
    std::string_view line;
    if (!input_->NextLine(line))
        throw EStringListError::OutOfBounds(nextLine_);
    // readingLine_ is the line just returned and nextLine_ the one after it; after three reads
    // they are 2 and 3.
    readingLine_ = nextLine_++;
    return line;
}

void RecordConversion::SkipBlankLines()
{
    if (const std::int32_t skipped = input_->SkipBlankLines(); skipped > 0) {
        nextLine_ += skipped;
        readingLine_ = nextLine_ - 1;
    }
}

bool RecordConversion::ConvertChecked()
{
    if (ReadLine() != kXmlDeclaration)
        return false;
    if (ReadLine() != kRecordStart)
        return false;
    if (!ConvertWorld(ReadLine()))
        return false;
    if (ReadLine() != kEventsStart)
        return false;
    ConvertEvents(ConvertHeadquarters());
    return true;
}

bool RecordConversion::ConvertWorld(std::string_view line)
{
    if (line.empty() || ElementName(line) != "world")
        return false;
    std::string_view w[8];
    ReadFields(line, w);
    const TimeStamp& stamp = stamps_.Text(ParseInt(w[2]));
    // The header takes fields 1, 5, 3, 4 and 6 in that order. Field 2 picks the time stamp of both
    // lines, and field 5 also sets hqCount_.
    const std::string_view header[] = {w[1], w[5], w[3], w[4], w[6]};
    detail::Zrl1Line(stamp, header).AppendTo(output_);
    const std::string_view world[] = {"create_world", w[7]};
    detail::Zrl1Line(stamp, world).AppendTo(output_);
    output_.Append("");
    hqCount_ = ParseInt(w[5]);
    return true;
}

bool ConvertRecord(LineList& input, LineOutput& output, LineOutput& hqPairs)
{
    return RecordConversion(input, output, hqPairs).ConvertRecord();
}

} // namespace zrl
