#pragma once
// The form of every ZRL 1 line: the time stamp, then "; " and each item (the
// line's word, then its fields), then a closing ";". A line is handed to an
// output as its parts, which it puts in place without joining them first.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace zrl::detail {

class Zrl1Line {
public:
    // Items of a line at most: the word of an attack and its five fields.
    static constexpr std::size_t kMostItems = 6;

    // stamp and items must outlive the line.
    Zrl1Line(std::string_view stamp, std::span<const std::string_view> items)
    {
        parts_[count_++] = stamp;
        for (std::string_view item : items) {
            parts_[count_++] = "; ";
            parts_[count_++] = item;
        }
        parts_[count_++] = ";";
    }

    std::span<const std::string_view> Parts() const { return {parts_.data(), count_}; }

private:
    std::array<std::string_view, 2 * kMostItems + 2> parts_;
    std::size_t count_ = 0;
};

} // namespace zrl::detail
