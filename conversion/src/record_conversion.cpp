#include "conversion/record_conversion.h"

#include "conversion/errors.h"
#include "conversion/scanner.h"
#include "conversion/text.h"
#include "conversion/time_stamp.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrl {

namespace {
constexpr std::string_view kRecordStart = "<record>";
constexpr std::string_view kEventsStart = "<events>";
// Number of spaces at the start of line. Most lines have none or a few; a
// long run is counted sixteen bytes at a time where the processor allows.
std::size_t LeadingSpaces(std::string_view line)
{
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    while (line.size() - count >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + count));
        const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space)));
        if (spaces != 0xFFFF)
            return count + static_cast<std::size_t>(__builtin_ctz(~spaces));
        count += 16;
    }
#endif
    while (count < line.size() && line[count] == ' ')
        ++count;
    return count;
}

} // namespace

RecordConversion::RecordConversion(LineList& input, LineOutput& output, LineOutput& hqPairs)
    : input_(input), output_(output), hqPairs_(hqPairs)
{
}

bool RecordConversion::ConvertRecord()
{
    stoppedAt_.reset();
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

bool RecordConversion::ConvertChecked()
{
    CleanLeadingSpaces();
    readingLine_ = 0;
    if (input_.Line(0) != kXmlDeclaration)
        return false;
    readingLine_ = 1;
    if (input_.Line(1) != kRecordStart)
        return false;
    readingLine_ = 2;
    if (!ConvertWorld(input_.Line(2)))
        return false;
    readingLine_ = 3;
    if (input_.Line(3) != kEventsStart)
        return false;
    ConvertHeadquarters();
    ConvertEvents();
    return true;
}

// Leading spaces go in one cut per line. A blank line, or one of spaces only,
// is left empty: blank lines are valid between the elements of a record.
void RecordConversion::CleanLeadingSpaces()
{
    const std::int32_t count = input_.Count();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view line = input_.Line(i);
        const std::size_t spaces = LeadingSpaces(line);
        if (spaces > 0)
            input_.CutLineStart(i, spaces);
    }
}

bool RecordConversion::ConvertWorld(std::string_view line)
{
    if (line.empty() || ElementName(line) != "world")
        return false;
    std::string_view w[8];
    ReadFields(line, w);
    const TimeStamp stamp = stamps_.Text(ParseInt(w[2]));
    const std::string_view header[] = {w[1], w[5], w[3], w[4], w[6]};
    output_.Append(ComposeLine(stamp, header));
    const std::string_view world[] = {"create_world", w[7]};
    output_.Append(ComposeLine(stamp, world));
    output_.Append("");
    hqCount_ = ParseInt(w[5]);
    return true;
}

std::string_view RecordConversion::ComposeLine(std::string_view stamp, std::span<const std::string_view> items)
{
    std::size_t size = stamp.size() + 1;
    for (std::string_view item : items)
        size += 2 + item.size();
    if (composed_.size() < size)
        composed_.resize(size);
    char* out = std::copy(stamp.begin(), stamp.end(), composed_.data());
    for (std::string_view item : items) {
        *out++ = ';';
        *out++ = ' ';
        out = std::copy(item.begin(), item.end(), out);
    }
    *out = ';';
    return {composed_.data(), size};
}

std::string_view RecordConversion::ComposePair(std::string_view name, std::string_view value)
{
    const std::size_t size = name.size() + 1 + value.size();
    if (composed_.size() < size)
        composed_.resize(size);
    char* out = std::copy(name.begin(), name.end(), composed_.data());
    *out++ = '=';
    std::copy(value.begin(), value.end(), out);
    return {composed_.data(), size};
}

bool ConvertRecord(LineList& input, LineOutput& output, LineOutput& hqPairs)
{
    return RecordConversion(input, output, hqPairs).ConvertRecord();
}

} // namespace zrl
