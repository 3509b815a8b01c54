#pragma once
// What the file names on the command line refer to: open descriptors, the
// same file under two names.

#include <sys/types.h>

#include <compare>
#include <optional>
#include <string>
#include <utility>

namespace zrlcli {

// The open descriptor a name stands for: "-" for standardStream, and N for
// a name that is or links to an entry of this process's descriptor folder:
// /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N. Empty
// for the name of a file.
std::optional<int> DescriptorNamed(const std::string& name, int standardStream);

// Tells whether two names are one file: an existing file by its device and
// inode, one that is not there yet by where it would be created.
struct FileIdentity {
    bool exists = false;
    bool regular = false; // an existing regular file
    std::pair<dev_t, ino_t> inode{};
    std::string resolved; // a file not there yet: its absolute path, links followed

    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file behind descriptor, or else of the file name
// names, following symbolic links as saving does.
FileIdentity IdentityOf(const std::string& name, std::optional<int> descriptor);

} // namespace zrlcli
