#pragma once
// Converting a ZRL 2 record into ZRL 1 lines: the way into the library.
//
// Read, convert, write, as zrlconv-cli does it:
//
//   zrl::LineReader record("season.zrl2");   // the record, read as it comes
//   zrl::ResultFile lines("season.zrl1");    // its ZRL 1 lines, saved safely
//   zrl::LineList pairs;                     // the converted headquarters
//   if (zrl::RecordConversion(record, lines, pairs).ConvertRecord())
//       lines.Commit();                      // the file takes its place
//
// The window converts the lines of a LineList it shows instead, and keeps
// the RecordConversion to show the line a run stopped at. Failures are the
// zrl::Error kinds of errors.h; DescribeFailure words them for people.

#include "conversion/line_list.h"
#include "conversion/line_output.h"
#include "conversion/line_source.h"
#include "conversion/time_stamp.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zrl {

// The first line of every ZRL 2 record, after its leading spaces.
inline constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="windows-1250"?>)";

// One conversion of a record: reads its lines once, from the first on, and
// appends the ZRL 1 lines and the headquarters pairs to their outputs, which
// it never empties. Only the lines of the headquarters block are kept until
// the block ends; every other line is done with once read, so that a record
// streams through. Reading stops at the "</events>" line, or as soon as the
// record fails a check.
class RecordConversion {
public:
    // Converts the lines input hands out.
    RecordConversion(LineSource& input, LineOutput& output, LineOutput& hqPairs);

    // Converts the lines of a list. ConvertRecord first cleans every one of
    // them of its leading spaces, and the list keeps them cleaned.
    RecordConversion(LineList& input, LineOutput& output, LineOutput& hqPairs);

    // Checks the four prologue lines and converts the world line, the
    // headquarters block and the events. True when converted, false when a
    // prologue check failed. Raises EStringListError, ERangeError or
    // EConvertError, which end the run with the outputs as they are at that
    // moment, and whatever the source raises.
    bool ConvertRecord();

    // The 0-based input line at which the last ConvertRecord stopped: the
    // prologue line that failed its check, or the line whose conversion raised
    // ERangeError or EConvertError. Empty after a whole run and after
    // EStringListError, which has no such line.
    std::optional<std::int32_t> StoppedAt() const { return stoppedAt_; }

    // Index of the input line being read.
    std::int32_t cursor() const { return cursor_; }

    // Number of headquarters lines to convert, from the world line.
    std::int32_t hqCount() const { return hqCount_; }

private:
    bool ConvertChecked();
    // The next input line; raises EStringListError with its index when the
    // record has no more.
    std::string_view ReadLine();
    // Passes over the blank lines that follow the blank line just read, as
    // many as the input has at hand, as if each were read.
    void SkipBlankLines();
    // False when line's element is not named "world"; else appends the three
    // header lines and sets hqCount().
    bool ConvertWorld(std::string_view line);
    // Reads the headquarters block up to the first line after it, which it
    // returns and cursor() then holds, and converts its last hqCount() "chq"
    // lines.
    std::string_view ConvertHeadquarters();
    // Converts the event lines from line, at cursor(), up to "</events>".
    void ConvertEvents(std::string_view line);
    void ConvertEvent(std::string_view line, std::string_view name);

    LineList* cleanedFirst_ = nullptr;
    std::optional<LineListSource> listSource_;
    LineSource* input_;
    LineOutput& output_;
    LineOutput& hqPairs_;
    std::int32_t cursor_ = 0;
    std::int32_t hqCount_ = 0;
    std::int32_t nextLine_ = 0;    // index of the line ReadLine reads next
    std::int32_t readingLine_ = 0; // index of the line being converted
    std::optional<std::int32_t> stoppedAt_;
    TimeStamps stamps_;
};

// One run of RecordConversion on the lines of input and its outputs, for a
// caller that needs no more than its answer.
bool ConvertRecord(LineList& input, LineOutput& output, LineOutput& hqPairs);

} // namespace zrl
