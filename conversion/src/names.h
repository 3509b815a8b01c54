#pragma once
// Comparing the names of elements, which are a few bytes long.

#include <string_view>

namespace zrl::detail {

// Whether a and b are the same name, byte for byte. For a few bytes a loop
// here costs less than the library call that == makes.
inline bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

} // namespace zrl::detail
