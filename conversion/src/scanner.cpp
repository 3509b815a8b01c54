#include "conversion/scanner.h"

#include "conversion/errors.h"
#include "names.h"

#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrl {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The first element of a text, its content and what follows it, when its
// closing tag was found.
struct ElementScan {
    bool whole = false;
    std::string_view value;
    std::string_view rest;
};

// Offset of the first c in s, kNone when there is none. The tags of a line are
// a few bytes apart, so the first sixteen bytes are looked at here, at once
// where the processor allows; a call to memchr pays only over longer
// distances.
inline std::size_t FindByte(std::string_view s, char c)
{
    const std::size_t looked = s.size() < 16 ? s.size() : 16;
#if defined(__SSE2__)
    if (looked == 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data()));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
        if (found != 0)
            return static_cast<std::size_t>(__builtin_ctz(found));
    } else
#endif
    {
        for (std::size_t k = 0; k < looked; ++k)
            if (s[k] == c)
                return k;
    }
    if (looked == s.size())
        return kNone;
    const void* found = std::memchr(s.data() + looked, c, s.size() - looked);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - s.data()) : kNone;
}

// Whether "</" + name + ">" stands at offset at of s; the "</" is known.
inline bool ClosingTagAt(std::string_view s, std::size_t at, std::string_view name)
{
    return s[at + name.size() + 2] == '>' && detail::SameName(s.substr(at + 2, name.size()), name);
}

// Offset of the first "</" + name + ">" in s, kNone when there is none. Only
// where "<" is followed by "/" is the rest of the tag compared; the pairs are
// looked for sixteen offsets at a time where the processor allows.
std::size_t FindClosingTag(std::string_view name, std::string_view s)
{
    const std::size_t tagLength = name.size() + 3;
    if (s.size() < tagLength)
        return kNone;
    const std::size_t lastStart = s.size() - tagLength;
    const char* data = s.data();
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i slash = _mm_set1_epi8('/');
    // Each round reads the bytes at offsets at ... at + 16.
    for (; at + 16 < s.size() && at <= lastStart; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
        auto pairs = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, lessThan), _mm_cmpeq_epi8(next, slash))));
        while (pairs != 0) {
            const std::size_t candidate = at + static_cast<std::size_t>(__builtin_ctz(pairs));
            if (candidate > lastStart)
                return kNone;
            if (ClosingTagAt(s, candidate, name))
                return candidate;
            pairs &= pairs - 1;
        }
    }
#endif
    for (; at <= lastStart; ++at)
        if (data[at] == '<' && data[at + 1] == '/' && ClosingTagAt(s, at, name))
            return at;
    return kNone;
}

// The rules count positions from 1; the offsets here and in Scan count from
// 0. Where a rule clamps a part that would run outside the text, the part is
// empty.
//
// Where the first element's name stands in s: between its "<", which must
// not be the last character, and the first ">", which may also stand before
// the "<" (the name is then empty). Nothing when s has no such "<" or no
// ">".
struct NameTags {
    std::size_t lessThan;
    std::size_t greaterThan;

    std::string_view NameIn(std::string_view s) const
    {
        return greaterThan > lessThan + 1 ? s.substr(lessThan + 1, greaterThan - lessThan - 1) : std::string_view();
    }
};

inline std::optional<NameTags> FindNameTags(std::string_view s)
{
    if (s.empty())
        throw ERangeError(); // an empty text has no element to look for
    const std::size_t lessThan = s[0] == '<' ? 0 : FindByte(s, '<');
    if (lessThan == kNone || lessThan + 1 == s.size())
        return std::nullopt;
    const std::size_t greaterThan = FindByte(s, '>');
    if (greaterThan == kNone)
        return std::nullopt;
    return NameTags{lessThan, greaterThan};
}

inline ElementScan Scan(std::string_view s)
{
    const std::optional<NameTags> tags = FindNameTags(s);
    if (!tags)
        return {};
    const std::string_view name = tags->NameIn(s);
    const std::size_t closing = FindClosingTag(name, s);
    if (closing == kNone)
        return {};
    ElementScan scan;
    scan.whole = true;
    if (closing > tags->greaterThan + 1)
        scan.value = s.substr(tags->greaterThan + 1, closing - tags->greaterThan - 1);
    scan.rest = s.substr(closing + name.size() + 3);
    return scan;
}

} // namespace

std::string_view ElementName(std::string_view s)
{
    const std::optional<NameTags> tags = FindNameTags(s);
    return tags ? tags->NameIn(s) : s;
}

std::string_view ElementValue(std::string_view s)
{
    const ElementScan scan = Scan(s);
    return scan.whole ? scan.value : s;
}

std::string_view ElementRest(std::string_view s)
{
    const ElementScan scan = Scan(s);
    return scan.whole ? scan.rest : s;
}

namespace {

// Where the tag name that starts at p ends: at the first ">" from p on. Null
// when there is none, or when a "<" comes first, or when the name begins with
// "/" (then "<" + name could be a closing tag).
const char* TagNameEnd(const char* p, const char* end)
{
    if (p < end && *p == '/')
        return nullptr;
    for (; p < end; ++p) {
        if (*p == '>')
            return p;
        if (*p == '<')
            return nullptr;
    }
    return nullptr;
}

// Reads the child at p when it is named by one letter, as children mostly
// are, and has the usual shape, "<X>field</X>" with no "<" in the field and X
// not the element's name: sets field, moves p past the child and returns
// true. False, with nothing changed, for any other child.
inline bool ReadOneLetterChild(const char*& p, const char* end, std::string_view elementName, std::string_view& field)
{
    constexpr std::ptrdiff_t kShortest = 7; // "<X></X>"
    if (end - p < kShortest || p[2] != '>')
        return false;
    const char letter = p[1];
    if (letter == '/' || letter == '<' || letter == '>' || (elementName.size() == 1 && elementName[0] == letter))
        return false;
    const char* content = p + 3;
    const std::size_t closing = FindByte({content, static_cast<std::size_t>(end - content)}, '<');
    if (closing == kNone || end - (content + closing) < 4)
        return false;
    // The closing tag "</X>" is compared as one word.
    const char expected[4] = {'<', '/', letter, '>'};
    if (std::memcmp(content + closing, expected, sizeof expected) != 0)
        return false;
    field = {content, closing};
    p = content + closing + sizeof expected;
    return true;
}

// Reads the fields of a line of the usual shape, "<E><A>a</A><B>b</B>...</E>"
// followed by anything, in one walk from left to right: names without "<"
// that do not begin with "/", no "<" in a field, a child's closing tag right
// after its field, no child named as the element, and the element's closing
// tag after the last child read. In such a line every "<" that could start a
// closing tag is known, so the walk finds each tag where the general reading
// finds it first. False, with nothing decided, for any other shape.
bool ReadFieldsOfUsualShape(std::string_view line, std::span<std::string_view> fields)
{
    const char* const end = line.data() + line.size();
    if (line.size() < 2 || line[0] != '<')
        return false;
    const char* nameEnd = TagNameEnd(line.data() + 1, end);
    if (!nameEnd)
        return false;
    const std::string_view name(line.data() + 1, static_cast<std::size_t>(nameEnd - line.data() - 1));

    const char* p = nameEnd + 1;
    for (std::string_view& field : fields) {
        if (p == end || *p != '<')
            return false;
        if (ReadOneLetterChild(p, end, name, field))
            continue;
        const char* childNameEnd = TagNameEnd(p + 1, end);
        if (!childNameEnd)
            return false;
        const std::string_view childName(p + 1, static_cast<std::size_t>(childNameEnd - p - 1));
        if (detail::SameName(childName, name))
            return false;
        const char* content = childNameEnd + 1;
        const std::size_t closing = FindByte({content, static_cast<std::size_t>(end - content)}, '<');
        if (closing == kNone)
            return false;
        const char* tag = content + closing;
        const std::size_t tagLength = childName.size() + 3;
        if (static_cast<std::size_t>(end - tag) < tagLength || tag[1] != '/' ||
            !detail::SameName({tag + 2, childName.size()}, childName) || tag[tagLength - 1] != '>')
            return false;
        field = {content, closing};
        p = tag + tagLength;
    }
    // The element's closing tag mostly follows its last child read.
    const std::string_view rest(p, static_cast<std::size_t>(end - p));
    if (rest.size() >= name.size() + 3 && rest[0] == '<' && rest[1] == '/' && ClosingTagAt(rest, 0, name))
        return true;
    return FindClosingTag(name, rest) != kNone;
}

} // namespace

bool TryReadFields(std::string_view line, std::span<std::string_view> fields)
{
    if (ReadFieldsOfUsualShape(line, fields))
        return true;
    if (line.empty())
        return false;
    std::string_view children = ElementValue(line);
    for (std::string_view& field : fields) {
        if (children.empty())
            return false; // no text left to take a child from
        const ElementScan scan = Scan(children);
        field = scan.whole ? scan.value : children;
        children = scan.whole ? scan.rest : children;
    }
    return true;
}

void ReadFields(std::string_view line, std::span<std::string_view> fields)
{
    if (!TryReadFields(line, fields))
        throw ERangeError();
}

} // namespace zrl
