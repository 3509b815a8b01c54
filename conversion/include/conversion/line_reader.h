#pragma once
// Reads a record from an open file, a pipe or a device as it comes, in
// chunks that are reused: memory stays flat whatever the record's size, and
// reading ends as soon as the conversion has what it needs. A file larger
// than a chunk is read ahead on a thread of its own.

#include "conversion/line_source.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zrl {

namespace detail {
class LineChunks;
struct LineChunk;
} // namespace detail

class LineReader final : public LineSource {
public:
    // How much is read at a time, unless a line is longer.
    static constexpr std::size_t kChunkSize = 1 << 20;

    // Reads fd from where it stands; fd stays open. name is the file name
    // errors quote. Raises EFOpenError when fd is a folder.
    LineReader(int fd, std::string name, std::size_t chunkSize = kChunkSize);

    // Reads the file at path, which it opens for as long as it lives. Raises
    // EFOpenError quoting path when the file cannot be opened or is a folder.
    explicit LineReader(const std::string& path);

    ~LineReader() override;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The lines as a list reads them: CR LF, a lone CR and a lone LF each end
    // a line, a break at the very end gives no empty last line, and a NUL
    // byte ends the record. Raises EFOpenError when a read fails,
    // EStringListError when the record has more lines than a list holds, and
    // std::bad_alloc when a line does not fit in memory.
    bool NextLine(std::string_view& line) override;
    std::int32_t SkipBlankLines() override;

private:
    // Makes the next lines ready to hand out: the run of blank lines that
    // stands before the next line with text, or the lines with text up to
    // the next run, from the next chunk when this one is done. False once
    // every line has been handed out.
    bool NextStretch();

    std::unique_ptr<detail::LineChunks> chunks_;
    detail::LineChunk* chunk_ = nullptr;
    std::size_t next_ = 0;       // the line with text to hand out next
    std::size_t textUpTo_ = 0;   // lines with text before it go out as they are
    std::size_t nextRun_ = 0;    // the run of blank lines to hand out next
    std::size_t blanksLeft_ = 0; // of the run being handed out
};

} // namespace zrl
