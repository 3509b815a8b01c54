#pragma once
// Sends lines to an open file as they come, each followed by CR LF, gathered
// into large writes: nothing is held but the piece being filled.

#include "conversion/line_output.h"

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace zrl {

class LineWriter : public LineOutput {
public:
    // Writes to fd, which stays open; name is the file name errors quote.
    LineWriter(int fd, std::string name);
    ~LineWriter() override;
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    std::int32_t Count() const override;

    // Adds s after the last line. Raises EFWriteError when a write fails and
    // EStringListError when Count() would pass the largest 32-bit number.
    void Append(std::string_view s) override;

    // Lines that are written cannot move: only i = Count() is taken, as
    // Append of each line; any other i raises std::logic_error.
    void InsertLines(std::int64_t i, std::span<const std::string_view> lines) override;

    // Writes what is gathered. Raises EFWriteError when a write fails.
    void Flush();

private:
    void WritePiece(const char* bytes, std::size_t size);

    int fd_;
    std::string name_;
    char* piece_;
    std::size_t used_ = 0;
    std::int32_t count_ = 0;
    bool startWriteBack_ = false;
    off_t writtenUpTo_ = 0; // where the file stands
    off_t startedUpTo_ = 0; // how far the disk was told to start on it
};

} // namespace zrl
