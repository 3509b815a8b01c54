#include "conversion/line_source.h"

#include "conversion/progress.h"
#include "line_splitting.h"
#include "line_store.h"

namespace zrl {

namespace {
// Lines read between two reports of progress.
constexpr std::int32_t kLinesPerReport = 4096;
} // namespace

LineListSource::LineListSource(const LineList& lines, Progress* progress) : cursor_(lines), progress_(progress) {}

bool LineListSource::NextLine(std::string_view& line)
{
    if (!cursor_.Next(line))
        return false;
    line.remove_prefix(detail::LeadingSpaces(line));
    if (progress_ && cursor_.Index() % kLinesPerReport == 0)
        progress_->Advance(kLinesPerReport);
    return true;
}

// The lines of the blocks are cut as they are handed out; the few kept
// apart are cut now.
void CleanLeadingSpaces(LineList& lines)
{
    detail::LineStore& store = *lines.store_;
    for (detail::NotedLine& noted : store.noted)
        if (noted.keptApart) {
            const std::size_t spaces = detail::LeadingSpaces({noted.text, noted.length});
            noted.text += spaces;
            noted.length -= spaces;
        }
    store.cleaned = store.count;
    lines.Changed();
}

} // namespace zrl
