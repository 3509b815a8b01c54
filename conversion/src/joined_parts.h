#pragma once
// A text handed over in its parts, as a long line is (a field may make it
// megabytes): its size, and its bytes put in place one part after another.

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

namespace zrl::detail {

inline std::size_t JoinedSize(std::span<const std::string_view> parts)
{
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    return size;
}

// Copies the parts to out one after another; where they end.
inline char* CopyJoined(std::span<const std::string_view> parts, char* out)
{
    for (std::string_view part : parts) {
        if (!part.empty())
            std::memcpy(out, part.data(), part.size());
        out += part.size();
    }
    return out;
}

} // namespace zrl::detail
