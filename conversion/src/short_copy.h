#pragma once
// Copying the few bytes of a field or a word with the moves their size takes
// instead of a library call.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zrl::detail {

// Copies n bytes, from sizeof(Word) to twice as many, as two moves of a Word
// that overlap in the middle.
template <class Word>
inline void CopyAsTwoWords(char* out, const char* in, std::size_t n)
{
    Word head;
    Word tail;
    std::memcpy(&head, in, sizeof head);
    std::memcpy(&tail, in + n - sizeof tail, sizeof tail);
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + n - sizeof tail, &tail, sizeof tail);
}

// Copies the n bytes at in to out.
inline void CopyShort(char* out, const char* in, std::size_t n)
{
    if (n > 16) {
        std::memcpy(out, in, n);
    } else if (n >= 8) {
        CopyAsTwoWords<std::uint64_t>(out, in, n);
    } else if (n >= 4) {
        CopyAsTwoWords<std::uint32_t>(out, in, n);
    } else if (n > 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
}

} // namespace zrl::detail
