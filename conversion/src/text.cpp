#include "conversion/text.h"

#include "conversion/errors.h"

#include <bit>
#include <cstring>
#include <optional>

namespace zrl {

char CharAt(std::string_view s, Position i)
{
    if (i < 1 || i > Length(s))
        throw ERangeError();
    return s[static_cast<std::size_t>(i - 1)];
}

Position FindText(std::string_view needle, std::string_view s)
{
    if (needle.empty())
        return 0;
    const std::size_t at = s.find(needle);
    return at == std::string_view::npos ? 0 : static_cast<Position>(at) + 1;
}

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The digits after a hex prefix: any count, as long as the value fits 32 bits.
bool ParseHexDigits(std::string_view digits, std::uint32_t& pattern)
{
    if (digits.empty())
        return false;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu)
            return false;
    }
    pattern = static_cast<std::uint32_t>(value);
    return true;
}

bool ParseDecimal(std::string_view text, std::int32_t& result)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    // Leading zeros aside, a 32-bit number has at most ten digits; their
    // value is checked against the limit once, at the end.
    std::size_t k = 0;
    while (k + 1 < text.size() && text[k] == '0')
        ++k;
    if (text.size() - k > 10)
        return false;
    std::uint64_t value = 0;
    for (; k < text.size(); ++k) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(text[k])) - '0';
        if (digit > 9)
            return false;
        value = value * 10 + digit;
    }
    if (value > (negative ? 2147483648u : 2147483647u))
        return false;
    result = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
    return true;
}

// Eight decimal digits read at once, or nothing when a byte is no digit. The
// first digit is the lowest byte: every byte must be 0x30 to 0x39 (its high
// half 3, and still 3 with 6 added to its low half), and then the digits, the
// pairs and the quads are summed with their weights.
std::optional<std::uint32_t> EightDigits(const char* text)
{
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text, 8);
    constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0u;
    if (((bytes & kHighHalves) | (((bytes + 0x0606060606060606u) & kHighHalves) >> 4)) != 0x3333333333333333u)
        return std::nullopt;
    const std::uint64_t values = bytes - 0x3030303030303030u;
    std::uint64_t sum = (values * 10 + (values >> 8)) & 0x00FF00FF00FF00FFu;
    sum = (sum * 100 + (sum >> 16)) & 0x0000FFFF0000FFFFu;
    return static_cast<std::uint32_t>((sum * 10000 + (sum >> 32)) & 0xFFFFFFFFu);
}

// The usual time field: up to ten decimal digits and nothing else; nothing
// for anything else, which goes the general way.
std::optional<std::int32_t> PlainDecimal(std::string_view s)
{
    if (s.size() < 8 || s.size() > 10)
        return std::nullopt;
    const std::optional<std::uint32_t> first = EightDigits(s.data());
    if (!first)
        return std::nullopt;
    std::uint64_t value = *first;
    for (std::size_t k = 8; k < s.size(); ++k) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(s[k])) - '0';
        if (digit > 9)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (value > 2147483647u)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Any number of the rules: leading spaces, a sign, a hex prefix.
bool ParseGeneral(std::string_view text, std::int32_t& result)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty())
        return false;

    std::size_t prefix = 0;
    if (text.front() == '$' || text.front() == 'x' || text.front() == 'X')
        prefix = 1;
    else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        prefix = 2;
    if (prefix == 0)
        return ParseDecimal(text, result);

    std::uint32_t pattern = 0;
    if (!ParseHexDigits(text.substr(prefix), pattern))
        return false;
    result = static_cast<std::int32_t>(pattern);
    return true;
}

} // namespace

std::optional<std::int32_t> TryParseInt(std::string_view s)
{
    if (const std::optional<std::int32_t> value = PlainDecimal(s))
        return value;
    std::int32_t result = 0;
    if (!ParseGeneral(s, result))
        return std::nullopt;
    return result;
}

std::int32_t ParseInt(std::string_view s)
{
    if (const std::optional<std::int32_t> value = TryParseInt(s))
        return *value;
    throw EConvertError(s);
}

} // namespace zrl
