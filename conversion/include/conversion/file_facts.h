#pragma once
// What a name or an open descriptor stands for, as both programs tell it
// before they read or write there: a regular file, a folder, or something
// that is no file (a pipe, a socket, a device), and which file it is, so that
// two names of one file are known as one.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zrl {

struct FileFacts {
    enum class Kind { Regular, Folder, Pipe, Socket, Device };
    Kind kind = Kind::Device;
    // The file, whatever name reaches it: its device and its number there.
    std::pair<std::uint64_t, std::uint64_t> identity{};
    std::uint64_t size = 0; // of a regular file

    bool operator==(const FileFacts&) const = default;
};

// The file at path, symbolic links followed; nothing, errno set, when it
// cannot be examined: ENOENT when nothing is there, ENAMETOOLONG for a name
// the file system refuses as too long.
std::optional<FileFacts> FactsOf(const std::string& path);

// The file behind the open descriptor fd; nothing, errno set, when it cannot
// be examined.
std::optional<FileFacts> FactsOf(int fd);

} // namespace zrl
