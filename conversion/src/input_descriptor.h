#pragma once
// Reading a record from an open descriptor, whatever it is open on: a file,
// a pipe, a device or a file of the system.

#include <cstddef>
#include <optional>
#include <string>

namespace zrl::detail {

class InputDescriptor {
public:
    // Reads fd from where it stands; name is the file name errors quote.
    // Raises EFOpenError when fd is a folder or cannot be examined.
    InputDescriptor(int fd, std::string name);

    // Opens the file at path for as long as it lives. Raises EFOpenError
    // quoting path when it cannot be opened or is a folder.
    explicit InputDescriptor(const std::string& path);

    // Gives fd back with the flags it had, or closes the file it opened.
    ~InputDescriptor();
    InputDescriptor(const InputDescriptor&) = delete;
    InputDescriptor& operator=(const InputDescriptor&) = delete;

    // The bytes a regular file has from where it stands; nothing for a pipe
    // or a device, which tell no size.
    std::optional<std::size_t> SizeLeft() const { return sizeLeft_; }

    // Reads at most size bytes, as many as are there; 0 at the end. A NUL
    // byte ends the input: nothing from it on is handed out or read. Raises
    // EFOpenError when the read fails.
    std::size_t Read(char* bytes, std::size_t size);

    const std::string& Name() const { return name_; }

private:
    // Learns what fd is open on.
    void Examine();

    int fd_;
    std::string name_;
    bool opened_ = false;
    std::optional<std::size_t> sizeLeft_;
    int flagsToRestore_ = -1;
    bool endedByNul_ = false;
};

} // namespace zrl::detail
