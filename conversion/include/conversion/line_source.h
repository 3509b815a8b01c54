#pragma once
// Where a conversion reads a record from: its lines one after another, each
// without its leading spaces.

#include "conversion/line_list.h"

#include <cstdint>
#include <string_view>

namespace zrl {

class Progress;

class LineSource {
public:
    virtual ~LineSource() = default;

    // Sets line to the next line of the record, its leading spaces cut, and
    // returns true; false once every line has been read. The view stays valid
    // until the next call.
    virtual bool NextLine(std::string_view& line) = 0;

    // Passes over the blank lines that come next, as many as the source has
    // at hand (perhaps none), and returns how many: a source that keeps
    // blank lines in a row as their number hands them over at once.
    virtual std::int32_t SkipBlankLines() { return 0; }

protected:
    LineSource() = default;
    LineSource(const LineSource&) = default;
    LineSource& operator=(const LineSource&) = default;
};

// Reads the lines of a list from its first on, cutting their leading spaces
// as it hands them out; the list itself is not changed, and may be read by
// others meanwhile. progress, when given, hears of the lines read every few
// thousand and may stop the reading.
class LineListSource final : public LineSource {
public:
    explicit LineListSource(const LineList& lines, Progress* progress = nullptr);

    bool NextLine(std::string_view& line) override;

private:
    LineCursor cursor_;
    Progress* progress_;
};

// Cuts the leading spaces of every line of lines, which hands them out so
// from now on; a line of spaces alone becomes empty. Lines added or set
// later keep theirs.
void CleanLeadingSpaces(LineList& lines);

} // namespace zrl
