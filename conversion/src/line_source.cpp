#include "conversion/line_source.h"

#include "conversion/line_list.h"
#include "line_splitting.h"

namespace zrl {

bool LineListSource::NextLine(std::string_view& line)
{
    if (next_ >= lines_.Count())
        return false;
    line = lines_.Line(next_++);
    return true;
}

// Leading spaces go in one cut per line.
void CleanLeadingSpaces(LineList& lines)
{
    const std::int32_t count = lines.Count();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t spaces = detail::LeadingSpaces(lines.Line(i));
        if (spaces > 0)
            lines.CutLineStart(i, spaces);
    }
}

} // namespace zrl
