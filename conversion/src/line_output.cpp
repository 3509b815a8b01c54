#include "conversion/line_output.h"

#include <string>

namespace zrl {

void LineOutput::AppendJoined(std::span<const std::string_view> parts)
{
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string line;
    line.reserve(size);
    for (std::string_view part : parts)
        line += part;
    Append(line);
}

} // namespace zrl
