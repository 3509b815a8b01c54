#pragma once
// Splitting the bytes of a file into the lines a line list holds.

#include "line_store.h"

#include <string_view>

namespace zrl::detail {

// Sets lines to views of the lines of text: CR LF, a lone CR and a lone LF
// each end a line, a break at the very end gives no empty last line, and a
// NUL byte ends the contents.
void SplitLines(std::string_view text, LineStore::Views& lines);

} // namespace zrl::detail
