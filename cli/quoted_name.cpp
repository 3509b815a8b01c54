#include "quoted_name.h"

#include "system.h"

#include <algorithm>
#include <vector>

namespace zrlcli {

namespace {

// What a character asks of the quoting.
struct CharacterNeeds {
    bool quotes = false;       // the name must be quoted
    bool escape = false;       // shown as $'...': a control character, or no character at all
    bool doubleQuoted = false; // may stand between double quotes as it is
};

constexpr CharacterNeeds kPlain{false, false, true};
constexpr CharacterNeeds kPlainOutsideDoubleQuotes{false, false, false};
constexpr CharacterNeeds kQuoted{true, false, true};
constexpr CharacterNeeds kSingleQuoted{true, false, false};
constexpr CharacterNeeds kEscaped{true, true, false};

// An ASCII character at position at of a name of size bytes. The colon is
// quoted as coreutils quotes it in messages, which use it as a separator.
CharacterNeeds NeedsOf(char c, std::size_t at, std::size_t size)
{
    switch (c) {
    case '#':
    case '~':
        return at == 0 ? kQuoted : kPlainOutsideDoubleQuotes;
    case '{':
    case '}':
        return size == 1 ? kQuoted : kPlainOutsideDoubleQuotes;
    case ' ':
    case '\'':
    case ':':
        return kQuoted;
    case '!':
    case '"':
    case '$':
    case '&':
    case '(':
    case ')':
    case '*':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case '^':
    case '`':
    case '|':
        return kSingleQuoted;
    default:
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? kEscaped : kPlain;
    }
}

// One character of a name: its bytes and what it needs.
struct Piece {
    std::string_view bytes;
    CharacterNeeds needs;
};

// The name cut into characters, read as UTF-8 whatever the locale: a byte
// that starts no character is a piece of its own, to be escaped.
std::vector<Piece> PiecesOf(std::string_view name)
{
    std::vector<Piece> pieces;
    for (std::size_t at = 0; at < name.size();) {
        if (static_cast<unsigned char>(name[at]) < 0x80) {
            pieces.push_back({name.substr(at, 1), NeedsOf(name[at], at, name.size())});
            ++at;
            continue;
        }
        bool printable = false;
        const std::size_t length = CharacterAt(name.substr(at), printable);
        if (length == 0) {
            pieces.push_back({name.substr(at, 1), kEscaped});
            ++at;
            continue;
        }
        pieces.push_back({name.substr(at, length), printable ? kPlain : kEscaped});
        at += length;
    }
    return pieces;
}

// The escape that shows byte c within $'...'.
std::string EscapeOf(unsigned char c)
{
    constexpr std::string_view kNamed = "abtnvfr"; // \a (7) to \r (13)
    if (c >= '\a' && c <= '\r')
        return {'\\', kNamed[c - '\a']};
    return {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
            static_cast<char>('0' + (c & 7))};
}

} // namespace

std::string QuotedName(std::string_view name)
{
    if (name.empty())
        return "''";
    const std::vector<Piece> pieces = PiecesOf(name);
    const auto needs = [&](bool CharacterNeeds::*what) {
        return [what](const Piece& piece) { return piece.needs.*what; };
    };
    if (std::none_of(pieces.begin(), pieces.end(), needs(&CharacterNeeds::quotes)))
        return std::string(name);
    if (name.find('\'') != std::string_view::npos &&
        std::all_of(pieces.begin(), pieces.end(), needs(&CharacterNeeds::doubleQuoted)))
        return "\"" + std::string(name) + "\"";

    // Single quotes, left for a moment where a single quote or an escape
    // stands: 'it'\''s', 'a'$'\n''b'.
    std::string quoted = "'";
    bool inEscape = false;
    for (const Piece& piece : pieces) {
        if (piece.needs.escape) {
            if (!inEscape)
                quoted += "'$'";
            inEscape = true;
            for (char c : piece.bytes)
                quoted += EscapeOf(static_cast<unsigned char>(c));
            continue;
        }
        if (piece.bytes == "'") {
            quoted += "'\\''"; // ends the quotes or the escape either way
        } else {
            if (inEscape)
                quoted += "''";
            quoted += piece.bytes;
        }
        inEscape = false;
    }
    return quoted + "'"; // ends the quotes or the escape
}

} // namespace zrlcli
