#pragma once
// Blocks of bytes owned by a line list: the contents of a file it split into
// lines, and the storage of the lines it was given.

#include <cstddef>
#include <string>
#include <string_view>

namespace zrl::detail {

class Bytes {
public:
    // Room for size bytes, not yet written.
    static Bytes Allocate(std::size_t size);

    // Reads everything left in fd, from where it stands. Raises EFOpenError
    // quoting name when fd is a folder or a read fails, std::bad_alloc when
    // the bytes do not fit in memory.
    static Bytes Read(int fd, const std::string& name);

    // A copy of text.
    static Bytes Copy(std::string_view text);

    Bytes(Bytes&& other) noexcept;
    Bytes& operator=(Bytes&&) = delete;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    ~Bytes();

    char* data() { return data_; }
    std::string_view view() const { return {data_, size_}; }

private:
    Bytes(std::size_t capacity, std::size_t size);
    // Moves the bytes into a block of the given capacity; on failure they stay.
    void Reserve(std::size_t capacity);

    char* data_;
    std::size_t capacity_;
    std::size_t size_;
};

} // namespace zrl::detail
