#pragma once
// Finding the lines in bytes: their breaks, their leading spaces, and the
// marks of a line list's block as its bytes arrive.

#include <cstddef>
#include <string_view>

namespace zrl::detail {

struct LineStore;

// Notes the lines of a block of a store as its bytes arrive: a mark for
// every kLinesPerMark-th line and the length of every long one, so that the
// store can hand them out. CR LF, a lone CR and a lone LF each end a line,
// and text after the last break is a last line.
class LineIndexer {
public:
    // The lines of store's block block, after the lines the store has.
    LineIndexer(LineStore& store, std::size_t block);

    // The block's bytes up to size have arrived, at data; more follow unless
    // ended, and a CR at the very end waits for them, for it may begin a CR
    // LF. Raises EStringListError when the lines are more than a list holds.
    void Arrived(const char* data, std::size_t size, bool ended);

private:
    // Notes the line that starts at lineStart_ and ends with the break at
    // lineBreak, or with the bytes when lineBreak is size.
    void EndLine(const char* data, std::size_t lineBreak, std::size_t size);

    LineStore& store_;
    std::size_t block_;
    std::size_t scanned_ = 0;   // bytes looked at for breaks
    std::size_t lineStart_ = 0; // where the line being read starts
};

// The first CR or LF from p on, end when there is none.
const char* FindLineBreak(const char* p, const char* end);

// The number of bytes of the line break at p, CR LF, CR or LF: 2, 1 or 1;
// 0 at end.
std::size_t LineBreakLength(const char* p, const char* end);

// Whether text holds a CR, an LF or a NUL byte, which a line in a block
// cannot.
bool HoldsBreakOrNul(std::string_view text);

// Number of spaces at the start of text.
std::size_t LeadingSpaces(std::string_view text);

} // namespace zrl::detail
