#pragma once
// Where the results of one record go, decided before anything is read: each
// name on the command line becomes an open descriptor to write to or a file
// to save, or the record is refused because a result would lose a file.

#include "arguments.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zrlcli {

// The open descriptor a name stands for: "-" for standardStream, and N for
// a name that is or links to an entry of this process's descriptor folder:
// /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N. Empty
// for the name of a file.
std::optional<int> DescriptorNamed(const std::string& name, int standardStream);

// Tells whether two names are one file: an existing file by its device and
// file number, one that is not there yet by where it would be created: its
// folder's device and file number and its own name there.
struct FileIdentity {
    bool exists = false;
    bool regular = false; // an existing regular file
    std::pair<std::uint64_t, std::uint64_t> id{}; // the file's, or the folder's of one not there yet
    std::string name; // a file not there yet: its name in that folder (its whole path without the folder)

    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file behind descriptor, or else of the file name
// names, following symbolic links as saving does.
FileIdentity IdentityOf(const std::string& name, std::optional<int> descriptor = std::nullopt);

// Where one result goes: an open descriptor, or a file saved safely.
struct Destination {
    std::string name; // as the command line gives it
    std::optional<int> descriptor;
    FileIdentity identity;
};

struct Destinations {
    Destination output;
    std::optional<Destination> pairs = {};
};

// Why a record's results must not go where the command line sends them.
struct Refusal {
    std::string report;
    bool overRecord = false; // OUTPUT is a ZRL 2 record or other XML, as "zrlconv-cli *.zrl2" meets
};

// The destinations of the results of arguments, or a refusal: a save puts a
// new file in place of the old one, so no result goes over the INPUT, a ZRL 2
// record, other XML or the other result.
std::variant<Destinations, Refusal> CheckedDestinations(const Arguments& arguments);

// How messages name a destination: quoted, "standard output" for "-".
std::string ShownName(const Destination& destination);

} // namespace zrlcli
