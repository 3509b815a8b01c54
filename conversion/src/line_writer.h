#pragma once
// Sends lines to an open file as they come, each followed by CR LF, gathered
// into large writes that go on beside the work that makes the lines: nothing
// is held but a few pieces under way. What a ResultFile writes with.

#include "bytes.h"
#include "conversion/line_output.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zrl {

namespace detail {
class PieceWriter;
} // namespace detail

class LineWriter : public LineOutput {
public:
    // Whether the lines are flushed to the disk every few megabytes as they
    // are written, so that the flush which ends a save waits for little, or
    // not at all here (a file that is to vanish, a pipe).
    enum class Flushing { None, AsItGoes };

    // Writes to fd, which stays open; name is the file name errors quote.
    LineWriter(int fd, std::string name, Flushing flushing = Flushing::None);
    ~LineWriter() override;
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    std::int32_t Count() const override;

    // Adds s after the last line. Raises EFWriteError when a write failed and
    // EStringListError when Count() would pass the largest 32-bit number.
    void Append(std::string_view s) override;

    // Copies the parts into the piece being filled, or writes them at once,
    // part by part, when the line is longer than a piece.
    void AppendJoined(std::span<const std::string_view> parts) override;

    // Writes everything appended. Raises EFWriteError when a write failed.
    void Flush();

private:
    // Makes room in the piece for a line of size bytes and its break,
    // handing a piece too full for it over to be written; false for a line
    // longer than the empty piece it then has. Raises as Append does.
    bool RoomFor(std::size_t size);
    // Writes a line too long for a piece at once, part by part.
    void WriteLong(std::span<const std::string_view> parts);
    // Raises EFWriteError when a write failed.
    void CheckWrites();

    std::string name_;
    std::unique_ptr<detail::PieceWriter> writer_;
    detail::Bytes piece_;
    std::size_t used_ = 0;
    std::int32_t count_ = 0;
};

} // namespace zrl
