// The event lines after the headquarters block, up to "</events>": each of a
// known kind becomes one ZRL 1 line.

#include "conversion/record_conversion.h"

#include "conversion/scanner.h"
#include "conversion/text.h"
#include "conversion/time_stamp.h"
#include "zrl1_line.h"
#include <algorithm>
#include <array>

namespace zrl {

namespace {

constexpr std::size_t kMostFields = 9;
constexpr std::size_t kMostWrittenFields = 5;
static_assert(1 + kMostWrittenFields <= detail::Zrl1Line::kMostItems);

// An element name of the record, how many of its children are read (the time
// field first), the word of its ZRL 1 line and which fields that line shows.
struct EventKind {
    std::string_view element;
    std::size_t fieldCount;
    std::string_view word;
    std::size_t writtenCount;
    std::array<std::size_t, kMostWrittenFields> written;
};

constexpr EventKind kEventKinds[] = {
    {"buy", 4, "buy", 3, {1, 2, 3}},
    {"att", 9, "attack", 5, {1, 2, 3, 7, 8}}, // fields 4 to 6 are read, not written
    {"cfd", 3, "convert_gnd", 2, {1, 2}},
    {"mov", 4, "move", 3, {1, 2, 3}},
    {"ret", 3, "retreat", 2, {1, 2}},
    {"trn", 4, "trade", 3, {1, 2, 3}},
    {"trb", 4, "trade", 3, {1, 2, 3}},
};

// Every element name of an event has three letters.
constexpr std::size_t kElementLength = 3;
static_assert(std::ranges::all_of(kEventKinds, [](const EventKind& kind) { return kind.element.size() == kElementLength; }));

const EventKind* FindEventKind(std::string_view name)
{
    if (name.size() != kElementLength)
        return nullptr;
    for (const EventKind& kind : kEventKinds)
        if (kind.element[0] == name[0] && kind.element[1] == name[1] && kind.element[2] == name[2])
            return &kind;
    return nullptr;
}

} // namespace

void RecordConversion::ConvertEvents(std::string_view line)
{
    for (;; line = ReadLine(), cursor_ = readingLine_) {
        if (line.empty()) {
            SkipBlankLines(); // blank lines between events
            cursor_ = readingLine_;
            continue;
        }
        const std::string_view name = ElementName(line);
        if (name == "/events")
            return;
        ConvertEvent(line, name);
    }
}

// Lines of other kinds are passed over without output.
void RecordConversion::ConvertEvent(std::string_view line, std::string_view name)
{
    const EventKind* kind = FindEventKind(name);
    if (!kind)
        return;
    std::array<std::string_view, kMostFields> fields;
    ReadFields(line, std::span(fields).first(kind->fieldCount));
    const TimeStamp& stamp = stamps_.Text(ParseInt(fields[0]));

    std::array<std::string_view, 1 + kMostWrittenFields> items;
    items[0] = kind->word;
    for (std::size_t j = 0; j < kind->writtenCount; ++j) {
        // Each field was just written as its two words, where it starts and
        // its size. Built again from them, it is copied as two words too
        // (a plain copy may move it in one, which waits for both writes to
        // reach memory instead of reading each straight from its write).
        const std::string_view field = fields[kind->written[j]];
        items[1 + j] = std::string_view(field.data(), field.size());
    }
    detail::Zrl1Line(stamp, std::span(items).first(1 + kind->writtenCount)).AppendTo(output_);
}

} // namespace zrl
