#pragma once
// The form of every ZRL 1 line: the time stamp, then "; " and each item (the
// line's word, then its fields), then a closing ";". A line is made from
// views of its parts and composed only where it goes.

#include "conversion/line_output.h"
#include "conversion/time_stamp.h"
#include "short_copy.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

namespace zrl::detail {

class Zrl1Line {
public:
    // Items of a line at most: the word of an attack and its five fields.
    static constexpr std::size_t kMostItems = 6;

    // stamp and items must outlive the line.
    Zrl1Line(const TimeStamp& stamp, std::span<const std::string_view> items) : stamp_(stamp), items_(items)
    {
        assert(items.size() <= kMostItems);
    }
    Zrl1Line(const TimeStamp&&, std::span<const std::string_view>) = delete;

    // Number of bytes of the line.
    std::size_t Size() const
    {
        std::size_t size = sizeof stamp_.text + 1;
        for (std::string_view item : items_)
            size += 2 + item.size();
        return size;
    }

    // Writes the Size() bytes of the line at out.
    void WriteTo(char* out) const
    {
        // The stamp's first sixteen bytes, then the "-", then the seconds in
        // one move of two, as TimeStamps writes them last: each part is read
        // straight from its write.
        static_assert(sizeof stamp_.text == 16 + 1 + 2);
        std::memcpy(out, stamp_.text, 16);
        out[16] = stamp_.text[16];
        std::memcpy(out + 17, stamp_.text + 17, 2);
        out += sizeof stamp_.text;
        for (std::string_view item : items_) {
            out[0] = ';';
            out[1] = ' ';
            CopyShort(out + 2, item.data(), item.size());
            out += 2 + item.size();
        }
        *out = ';';
    }

    // Appends the line to output: composed on the stack when short, as most
    // are, else handed over in its parts, which a long field may make
    // megabytes.
    void AppendTo(LineOutput& output) const
    {
        const std::size_t size = Size();
        if (size <= kShortLine) {
            char line[kShortLine];
            WriteTo(line);
            return output.Append({line, size});
        }
        std::array<std::string_view, 2 * kMostItems + 2> parts;
        std::size_t count = 0;
        parts[count++] = stamp_;
        for (std::string_view item : items_) {
            parts[count++] = "; ";
            parts[count++] = item;
        }
        parts[count++] = ";";
        output.AppendJoined(std::span(parts).first(count));
    }

private:
    static constexpr std::size_t kShortLine = 256;

    const TimeStamp& stamp_;
    std::span<const std::string_view> items_;
};

} // namespace zrl::detail
