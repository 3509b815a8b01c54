#include "conversion/line_output.h"

#include <string>

namespace zrl {

void LineOutput::AppendJoined(std::span<const std::string_view> parts)
{
    std::string line;
    for (std::string_view part : parts)
        line += part;
    Append(line);
}

} // namespace zrl
