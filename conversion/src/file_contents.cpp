#include "conversion/file_contents.h"

#include "conversion/file_facts.h"
#include "conversion/record_conversion.h"
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace zrl {

Contents ContentsOf(const std::string& path)
{
    // Opened without waiting for a FIFO's writer; only a regular file is read.
    const int fd = detail::OpenToRead(path, false);
    if (fd < 0)
        return Contents::Other;
    char buffer[4096];
    std::int64_t got = 0;
    if (const std::optional<FileFacts> facts = FactsOf(fd); facts && facts->kind == FileFacts::Kind::Regular) {
        do
            got = detail::ReadSome(fd, buffer, sizeof buffer);
        while (got < 0 && errno == EINTR);
    }
    detail::CloseFile(fd);
    const std::string_view start(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);

    // The first line, where reading a record would end it: at CR, LF or NUL.
    std::string_view line = start.substr(std::min(start.find_first_not_of(' '), start.size()));
    line = line.substr(0, line.find_first_of(std::string_view("\r\n\0", 3)));
    if (line == kXmlDeclaration)
        return Contents::Zrl2Record;
    // A byte-order mark, the zero bytes of UTF-16 and blank lines aside.
    std::string_view rest = start;
    for (std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (rest.starts_with(mark)) {
            rest.remove_prefix(mark.size());
            break;
        }
    }
    const std::size_t first = rest.find_first_not_of(std::string_view(" \t\r\n\0", 5));
    return first != std::string_view::npos && rest[first] == '<' ? Contents::OtherXml : Contents::Other;
}

} // namespace zrl
