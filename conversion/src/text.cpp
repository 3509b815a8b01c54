#include "conversion/text.h"

#include "conversion/errors.h"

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

bool TryParseInt(std::string_view text, std::int32_t& result)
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

std::int32_t ParseInt(std::string_view s)
{
    std::int32_t result = 0;
    if (!TryParseInt(s, result))
        throw EConvertError(s);
    return result;
}

} // namespace zrl
