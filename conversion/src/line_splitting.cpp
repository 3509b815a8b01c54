#include "line_splitting.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrl::detail {

namespace {

// The number of LFs from p to end, so that the views are placed once. Sixteen
// bytes are counted at a time where the processor allows.
std::size_t CountLineFeeds(const char* p, const char* end)
{
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        // Each byte counts up to 255 LFs before the counts are summed.
        __m128i counts = zero;
        for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16)
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        const __m128i sums = _mm_sad_epu8(counts, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < end; ++p)
        count += *p == '\n' ? 1 : 0;
    return count;
}

} // namespace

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

void SplitLines(std::string_view text, LineStore::Views& lines)
{
    const char* p = text.data();
    const char* end = p + text.size();
    if (const void* nul = std::memchr(p, '\0', text.size()))
        end = static_cast<const char*>(nul);
    lines.clear();
    lines.reserve(CountLineFeeds(p, end) + 1);

    // A break ends the line before it; the LF of a CR LF goes with its CR.
    const char* lineStart = p;
    const auto endLineAt = [&](const char* lineBreak) {
        lines.emplace_back(lineStart, static_cast<std::size_t>(lineBreak - lineStart));
        lineStart = lineBreak + 1;
        if (*lineBreak == '\r' && lineStart < end && *lineStart == '\n')
            ++lineStart;
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time: lines of some tens of bytes take a step or
    // two, blank lines many to a step.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        for (; breaks != 0; breaks &= breaks - 1) {
            const char* lineBreak = p + __builtin_ctz(breaks);
            if (lineBreak >= lineStart)
                endLineAt(lineBreak);
        }
    }
#endif
    for (; p < end; ++p)
        if ((*p == '\r' || *p == '\n') && p >= lineStart)
            endLineAt(p);
    if (lineStart < end)
        lines.emplace_back(lineStart, static_cast<std::size_t>(end - lineStart));
}

} // namespace zrl::detail
