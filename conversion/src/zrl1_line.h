#pragma once
// The form of every ZRL 1 line: the time stamp, then "; " and each item (the
// line's word, then its fields), then a closing ";". A line is made from
// views of its parts and composed only where it goes.

#include "bytes.h"
#include "conversion/line_output.h"
#include "conversion/time_stamp.h"
#include "short_copy.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace zrl::detail {

class Zrl1Line {
public:
    // Items of a line at most: the word of an attack and its five fields.
    static constexpr std::size_t kMostItems = 6;

    // stamp and items must outlive the line.
    Zrl1Line(const TimeStamp& stamp, std::span<const std::string_view> items) : stamp_(stamp), items_(items) {}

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
        // The stamp's first sixteen bytes, then its last four, each in one
        // move, as TimeStamps writes them.
        constexpr std::size_t kHead = 16;
        constexpr std::size_t kTail = 4;
        static_assert(kHead + kTail > sizeof stamp_.text && kTail <= sizeof stamp_.text);
        std::memcpy(out, stamp_.text, kHead);
        std::memcpy(out + sizeof stamp_.text - kTail, stamp_.text + sizeof stamp_.text - kTail, kTail);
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
    // are, else in a block of its size (in large pages, for a line of
    // megabytes).
    void AppendTo(LineOutput& output) const
    {
        const std::size_t size = Size();
        if (size <= kShortLine) {
            char line[kShortLine];
            WriteTo(line);
            return output.Append({line, size});
        }
        Bytes line(size);
        WriteTo(line.data());
        output.Append({line.data(), size});
    }

    // The line's text.
    std::string Text() const
    {
        std::string text(Size(), '\0');
        WriteTo(text.data());
        return text;
    }

private:
    static constexpr std::size_t kShortLine = 256;

    const TimeStamp& stamp_;
    std::span<const std::string_view> items_;
};

} // namespace zrl::detail
