#pragma once
// Where a line list keeps its lines: blocks of bytes that hold them one after
// another, each with its line break, and the place of every kLinesPerMark-th
// line. A line is found by walking from the marked line before it; what a
// walk cannot tell from the bytes alone (the length of a long line, a line
// kept apart from the blocks) is noted beside them.

#include "bytes.h"
#include "conversion/errors.h"
#include "text_arena.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace zrl::detail {

// Lines between two marks: a walk to a line passes at most this many others.
inline constexpr std::int32_t kLinesPerMark = 64;

// A line of this many bytes or more has its length noted, so that a walk
// steps over it at once.
inline constexpr std::size_t kLongLine = 1024;

struct Block {
    Bytes bytes;
    std::size_t used = 0;     // the bytes that hold lines
    bool takesLines = false;  // appended lines may go into the rest; not so a file's bytes
};

// Where a line starts: a block and the offset in it.
struct Place {
    std::size_t block = 0;
    std::size_t offset = 0;
};

struct NotedLine {
    std::int32_t index;
    // Its text is kept apart from the blocks (it holds a CR, LF or NUL, or
    // replaced the line of the blocks), and is never cut by cleaning.
    bool keptApart;
    std::size_t length;     // of its text
    std::size_t blockBytes; // what it takes of its block, its break included
    const char* text;       // the text kept apart; null for a line in its block
};

struct LineStore {
    std::vector<Block> blocks;
    std::vector<Place> marks;      // marks[k]: where line k * kLinesPerMark starts
    std::vector<NotedLine> noted;  // by index
    TextArena keptApart;           // the texts of the lines kept apart
    std::int32_t count = 0;
    // Lines of the blocks below this index are handed out without their
    // leading spaces.
    std::int32_t cleaned = 0;

    // Counts a line of the blocks that starts at start, length bytes long
    // and blockBytes with its break. Raises EStringListError when the list
    // holds as many lines as it can.
    void AddLine(Place start, std::size_t length, std::size_t blockBytes)
    {
        CheckRoom();
        if (count % kLinesPerMark == 0)
            marks.push_back(start);
        if (length >= kLongLine)
            noted.push_back({count, false, length, blockBytes, nullptr});
        ++count;
    }

    // Adds text as a line kept apart, the blocks' lines going on at next.
    void AddKeptApart(Place next, std::string_view text)
    {
        CheckRoom();
        const std::string_view kept = keptApart.Keep(text);
        if (count % kLinesPerMark == 0)
            marks.push_back(next);
        noted.push_back({count, true, kept.size(), 0, kept.data()});
        ++count;
    }

    // Count() is a signed 32-bit number; a list does not grow past it.
    void CheckRoom() const
    {
        if (count == std::numeric_limits<std::int32_t>::max())
            throw EStringListError::CannotInsert();
    }
};

} // namespace zrl::detail
