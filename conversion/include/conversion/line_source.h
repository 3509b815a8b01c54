#pragma once
// Where a conversion reads a record from: its lines one after another, each
// without its leading spaces.

#include <string_view>

namespace zrl {

class LineList;

class LineSource {
public:
    virtual ~LineSource() = default;

    // Sets line to the next line of the record, its leading spaces cut, and
    // returns true; false once every line has been read. The view stays valid
    // until the next call.
    virtual bool NextLine(std::string_view& line) = 0;

protected:
    LineSource() = default;
    LineSource(const LineSource&) = default;
    LineSource& operator=(const LineSource&) = default;
};

// Reads the lines of a list from its first on. The list must be cleaned of
// leading spaces first (CleanLeadingSpaces), so that it shows what is read.
class LineListSource final : public LineSource {
public:
    explicit LineListSource(const LineList& lines) : lines_(lines) {}

    bool NextLine(std::string_view& line) override;

private:
    const LineList& lines_;
    int next_ = 0;
};

// Cuts the leading spaces of every line of lines, which keeps them cut; a
// line of spaces alone becomes empty.
void CleanLeadingSpaces(LineList& lines);

} // namespace zrl
