#pragma once
// What a file holds, as far as its first bytes tell: whether ZRL 1 lines may
// be saved over it without losing a record or another XML document.

#include <string>

namespace zrl {

// What a regular file holds.
enum class Contents {
    Other,      // not XML: ZRL 1 lines, say, or nothing
    Zrl2Record, // after leading spaces, the line that begins every ZRL 2 record
    OtherXml,   // after a byte-order mark, blank lines and spaces, a "<": a ZRL 2
                // record in another encoding, or other XML; ZRL 1 lines never begin so
};

// What the regular file at path holds, from its first 4 KiB; Other for a
// file that cannot be read and for anything but a regular file, which is
// never waited on (a named pipe, a device).
Contents ContentsOf(const std::string& path);

} // namespace zrl
