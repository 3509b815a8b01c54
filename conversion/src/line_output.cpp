/*
 * Joins a line's parts into one string and hands it to Append as one line.
 */
#include "conversion/line_output.h"

#include "joined_parts.h"

#include <string>

namespace zrl {

void LineOutput::AppendJoined(std::span<const std::string_view> parts)
{
    std::string line(detail::JoinedSize(parts), '\0');
    detail::CopyJoined(parts, line.data());
    Append(line);
}

} // namespace zrl
