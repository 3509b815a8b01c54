#pragma once
// Splitting bytes into lines and cutting the leading spaces of lines.

#include "line_store.h"

#include <cstddef>
#include <string_view>

namespace zrl::detail {

// Sets lines to views of the lines of text: CR LF, a lone CR and a lone LF
// each end a line, a break at the very end gives no empty last line, and a
// NUL byte ends the contents.
void SplitLines(std::string_view text, LineStore::Views& lines);

// The first CR or LF from p on, end when there is none.
const char* FindLineBreak(const char* p, const char* end);

// Number of spaces at the start of text.
std::size_t LeadingSpaces(std::string_view text);

} // namespace zrl::detail
