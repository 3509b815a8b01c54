#include "conversion/line_list.h"

#include "conversion/errors.h"
#include "line_store.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrl {

LineList::LineList() : store_(std::make_unique<detail::LineStore>()) {}

LineList::~LineList() = default;

std::int32_t LineList::Count() const
{
    return static_cast<std::int32_t>(store_->lines.size());
}

void LineList::CheckIndex(std::int64_t i) const
{
    if (i < 0 || i >= static_cast<std::int64_t>(store_->lines.size()))
        throw EStringListError::OutOfBounds(i);
}

void LineList::CheckRoomFor(std::size_t more) const
{
    // Count() is a signed 32-bit number; a list does not grow past it.
    if (more > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - store_->lines.size())
        throw EStringListError("Unable to insert a line");
}

std::string_view LineList::Line(std::int64_t i) const
{
    CheckIndex(i);
    return store_->lines[static_cast<std::size_t>(i)];
}

void LineList::SetLine(std::int64_t i, std::string_view s)
{
    CheckIndex(i);
    store_->lines[static_cast<std::size_t>(i)] = store_->texts.Keep(s);
    Changed();
}

void LineList::CutLineStart(std::int64_t i, std::size_t n)
{
    CheckIndex(i);
    std::string_view& line = store_->lines[static_cast<std::size_t>(i)];
    line.remove_prefix(std::min(n, line.size()));
    Changed();
}

void LineList::Append(std::string_view s)
{
    CheckRoomFor(1);
    store_->lines.push_back(store_->texts.Keep(s));
    Changed();
}

void LineList::InsertLine(std::int64_t i, std::string_view s)
{
    const std::string_view one[] = {s};
    InsertLines(i, one);
}

void LineList::InsertLines(std::int64_t i, std::span<const std::string_view> lines)
{
    if (i != static_cast<std::int64_t>(store_->lines.size()))
        CheckIndex(i);
    CheckRoomFor(lines.size());
    std::vector<std::string_view> kept;
    kept.reserve(lines.size());
    for (std::string_view line : lines)
        kept.push_back(store_->texts.Keep(line));
    store_->lines.insert(store_->lines.begin() + static_cast<std::ptrdiff_t>(i), kept.begin(), kept.end());
    Changed();
}

void LineList::Clear()
{
    store_->lines.clear();
    store_->lines.shrink_to_fit();
    store_->texts.Clear();
    Changed();
}

void LineList::SetText(std::string_view text)
{
    AdoptText(detail::Bytes::Copy(text));
}

namespace {
std::size_t CountLineFeeds(const char* p, const char* end)
{
    std::size_t count = 0;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}

// The first CR or LF from p on, or end. Sixteen bytes are looked at a time
// where the processor allows: records have lines of some tens of bytes.
const char* FindLineBreak(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int breaks = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (breaks != 0)
            return p + __builtin_ctz(static_cast<unsigned>(breaks));
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n')
            return p;
    return end;
}

} // namespace

// Splits the bytes of a file into lines that view them in place; the list
// keeps the block, so no line is copied.
void LineList::AdoptText(detail::Bytes bytes)
{
    const std::string_view text = bytes.view();
    const char* p = text.data();
    const char* end = p + text.size();
    if (const void* nul = std::memchr(p, '\0', text.size()))
        end = static_cast<const char*>(nul);

    detail::LineStore::Views lines;
    lines.reserve(CountLineFeeds(p, end) + 1);
    while (p < end) {
        const char* lineEnd = FindLineBreak(p, end);
        lines.emplace_back(p, static_cast<std::size_t>(lineEnd - p));
        p = lineEnd;
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    if (lines.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EStringListError("Unable to insert a line");

    BeginChanges();
    store_->lines.clear();
    store_->texts.Clear();
    store_->texts.Adopt(std::move(bytes));
    store_->lines = std::move(lines);
    Changed();
    EndChanges();
}

void LineList::BeginChanges()
{
    ++openBatches_;
}

void LineList::EndChanges()
{
    if (openBatches_ == 0)
        return;
    if (--openBatches_ == 0 && changedInBatch_) {
        changedInBatch_ = false;
        if (listener_)
            listener_();
    }
}

void LineList::SetChangeListener(std::function<void()> listener)
{
    listener_ = std::move(listener);
}

void LineList::Changed()
{
    if (openBatches_ > 0)
        changedInBatch_ = true;
    else if (listener_)
        listener_();
}

} // namespace zrl
