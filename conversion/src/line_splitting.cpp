#include "line_splitting.h"

#include "line_store.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrl::detail {

LineIndexer::LineIndexer(LineStore& store, std::size_t block) : store_(store), block_(block) {}

void LineIndexer::EndLine(const char* data, std::size_t lineBreak, std::size_t size)
{
    const std::size_t next = lineBreak + LineBreakLength(data + lineBreak, data + size);
    store_.AddLine({block_, lineStart_}, lineBreak - lineStart_, next - lineStart_);
    lineStart_ = next;
}

void LineIndexer::Arrived(const char* data, std::size_t size, bool ended)
{
    // Every break before limit can be told whole: a CR is followed by the
    // byte that says whether an LF goes with it.
    const std::size_t limit = !ended && size > scanned_ && data[size - 1] == '\r' ? size - 1 : size;
    std::size_t p = scanned_;
#if defined(__SSE2__)
    // Sixteen bytes at a time: lines of some tens of bytes take a step or
    // two, blank lines many to a step. A break before lineStart_ is the LF
    // of a CR LF, already counted with its CR.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; limit - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
        auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        for (; breaks != 0; breaks &= breaks - 1) {
            const std::size_t lineBreak = p + static_cast<std::size_t>(__builtin_ctz(breaks));
            if (lineBreak >= lineStart_)
                EndLine(data, lineBreak, size);
        }
    }
#endif
    for (; p < limit; ++p)
        if ((data[p] == '\r' || data[p] == '\n') && p >= lineStart_)
            EndLine(data, p, size);
    scanned_ = limit;
    if (ended && lineStart_ < size)
        EndLine(data, size, size);
}

const char* FindLineBreak(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        if (breaks != 0)
            return p + __builtin_ctz(breaks);
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n')
            return p;
    return end;
}

std::size_t LineBreakLength(const char* p, const char* end)
{
    if (p == end)
        return 0;
    return *p == '\r' && end - p > 1 && p[1] == '\n' ? 2 : 1;
}

bool HoldsBreakOrNul(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                                           _mm_cmpeq_epi8(bytes, nul));
        if (_mm_movemask_epi8(found) != 0)
            return true;
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n' || *p == '\0')
            return true;
    return false;
}

// Most lines have none or a few; a long run is counted sixteen bytes at a
// time where the processor allows.
std::size_t LeadingSpaces(std::string_view text)
{
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    while (text.size() - count >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + count));
        const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space)));
        if (spaces != 0xFFFF)
            return count + static_cast<std::size_t>(__builtin_ctz(~spaces));
        count += 16;
    }
#endif
    while (count < text.size() && text[count] == ' ')
        ++count;
    return count;
}

} // namespace zrl::detail
