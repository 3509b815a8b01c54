/*
 * Fuzz checks that hold the integer parser and the element scanner to literal readings of their
 * rules. CheckText takes the fuzz bytes as a single text and runs both checks on it. ParseInt must
 * agree with a from_chars reading, and TryParseInt with ParseInt. ElementName, ElementValue and
 * ElementRest must agree with LiteralScan, where a range error counts as no result. ReadFields and
 * TryReadFields must agree with ElementValue and ElementRest taken in turn.
 */
#include "properties.h"

#include "require.h"

#include "conversion/errors.h"
#include "conversion/scanner.h"
#include "conversion/text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace zrlfuzz {

namespace {

// The scanner's rules read literally: one character at a time, the closing
// tag built as a text and searched for.
enum class Part { Name, Value, Rest };

// Positions are 1-based, and FindText gives 0 when nothing is found. Example "<a>x</a>y": length
// 9, '<' at i=1, '>' at a=3, name "a", close "</a>" at b=5, value "x", rest starts at 5+1+3=9 and
// is "y".
std::string_view LiteralScan(std::string_view s, Part part)
{
    using zrl::Position;
    const Position length = zrl::Length(s);
    Position i = 1;
    for (;;) {
        if (zrl::CharAt(s, i) == '<')
            break;
        if (i < length)
            ++i;
        else
            break;
    }
    // With no '<', or with '<' as the last character, the loop ends at the last position and the
    // whole text comes back.
    if (i == length)
        return s;
    // This is the first '>' anywhere in the text, not the first one after i.
    const Position a = zrl::FindText(">", s);
    if (a == 0)
        return s;
    const std::string_view name = zrl::SubText(s, i + 1, a - i - 1);
    if (part == Part::Name)
        return name;
    const std::string close = "</" + std::string(name) + ">";
    const Position b = zrl::FindText(close, s);
    if (b == 0)
        return s;
    if (part == Part::Value)
        return zrl::SubText(s, a + 1, b - a - 1);
    // Skips the closing tag: the name plus the three characters of "</" and ">".
    const Position start = b + zrl::Length(name) + 3;
    return zrl::SubText(s, start, length - start + 1);
}

// The text a scanner operation gives, or nothing when it raised the range error.
template <class Operation>
std::optional<std::string_view> Outcome(Operation operation)
{
    try {
        return operation();
    } catch (const zrl::ERangeError&) {
        return std::nullopt;
    }
}

// The integer forms read with the standard library's number parsing.
std::optional<std::int32_t> LiteralParseInt(std::string_view s)
{
    // Only spaces are skipped, not other whitespace.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    std::size_t prefix = 0;
    // Hex forms are "$", "x", "X" or "0x" followed by digits. They are read as an unsigned 32-bit
    // pattern and then cast, so "$FFFFFFFF" gives -1.
    if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X'))
        prefix = 1;
    else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        prefix = 2;
    if (prefix > 0) {
        const std::string_view digits = s.substr(prefix);
        // A sign after the prefix is refused.
        if (digits.empty() || digits[0] == '+' || digits[0] == '-')
            return std::nullopt;
        std::uint32_t pattern = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return static_cast<std::int32_t>(pattern);
    }
    // One '+' is dropped here, since from_chars does not accept it. A '-' is left for from_chars,
    // so "-5" is read but "+-5" is not.
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-')
            return std::nullopt; // one sign only
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // Trailing characters or overflow past the int32 range mean no value.
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

void CheckParseInt(std::string_view s)
{
    std::optional<std::int32_t> parsed;
    // Only EConvertError counts as no value; any other exception escapes the check.
    try {
        parsed = zrl::ParseInt(s);
    } catch (const zrl::EConvertError&) {
    }
    Require(parsed == LiteralParseInt(s), "ParseInt accepts exactly the integer forms");
    Require(zrl::TryParseInt(s) == parsed, "TryParseInt reads what ParseInt reads");
}

void CheckScanner(std::string_view s)
{
    using zrl::ElementName;
    using zrl::ElementRest;
    using zrl::ElementValue;
    Require(Outcome([&] { return ElementName(s); }) == Outcome([&] { return LiteralScan(s, Part::Name); }),
            "ElementName follows the rules");
    Require(Outcome([&] { return ElementValue(s); }) == Outcome([&] { return LiteralScan(s, Part::Value); }),
            "ElementValue follows the rules");
    Require(Outcome([&] { return ElementRest(s); }) == Outcome([&] { return LiteralScan(s, Part::Rest); }),
            "ElementRest follows the rules");

    // ReadFields is ElementValue and ElementRest taken in turn.
    std::string_view fields[9];
    // Each field count from 1 to 9 is tried, so short counts succeed where longer ones run out of
    // children.
    for (std::size_t n = 1; n <= std::size(fields); ++n) {
        const bool read = Outcome([&] {
                              zrl::ReadFields(s, std::span(fields, n));
                              return std::string_view();
                          }).has_value();
        std::string_view t = s;
        bool literalRead = true;
        try {
            // The first step opens the outer element. Each step then takes one child's value and
            // moves past it with ElementRest. Example "<r><a>1</a><b>2</b></r>" with n=2 gives "1"
            // and "2".
            t = ElementValue(t);
            for (std::size_t j = 0; j < n; ++j) {
                const std::string_view field = ElementValue(t);
                Require(!read || fields[j] == field, "ReadFields takes children by position");
                t = ElementRest(t);
            }
        } catch (const zrl::ERangeError&) {
            literalRead = false;
        }
        Require(read == literalRead, "ReadFields runs out of text where the literal reading does");
        // The fields are read into a separate array, so a partial TryReadFields cannot alter the
        // fields read by ReadFields.
        std::string_view tried[std::size(fields)];
        const bool triedRead = zrl::TryReadFields(s, std::span(tried, n));
        Require(triedRead == read, "TryReadFields fails where ReadFields raises");
        Require(!read || std::equal(fields, fields + n, tried), "TryReadFields reads what ReadFields reads");
    }
}

} // namespace

void CheckText(const std::uint8_t* data, std::size_t size)
{
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    CheckParseInt(s);
    CheckScanner(s);
}

} // namespace zrlfuzz
