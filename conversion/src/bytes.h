#pragma once
// A block of bytes: the contents of a file read, room for lines, or a piece
// of a file being written.

#include <cstddef>
#include <string_view>

namespace zrl::detail {

class Bytes {
public:
    // Room for capacity bytes, not yet written. Raises std::bad_alloc.
    explicit Bytes(std::size_t capacity);

    // A copy of text.
    static Bytes Copy(std::string_view text);

    // Room for capacity bytes from the heap, however many: a process that
    // keeps its heap for the next file takes them again as they are, already
    // made ready by the system. Raises std::bad_alloc.
    static Bytes FromHeap(std::size_t capacity);

    Bytes(Bytes&& other) noexcept;
    Bytes& operator=(Bytes&& other) noexcept;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    ~Bytes();

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

    // Moves the first kept bytes into a block of a larger capacity; on
    // failure (std::bad_alloc) they stay where they are.
    void Grow(std::size_t capacity, std::size_t kept);

private:
    Bytes(char* data, std::size_t capacity, bool fromHeap);

    char* data_;
    std::size_t capacity_;
    bool fromHeap_ = false; // else from AllocateBlock
};

} // namespace zrl::detail
