/*
 * Gathers lines, each ended by CR LF, into a piece got from a PieceWriter and hands each full
 * piece back to be written, getting an empty one in return. Append and AppendJoined both ask
 * RoomFor first. A line too long even for an empty piece goes to WriteLong, which writes it at
 * once, after every piece taken before. Write errors are checked after each handover and raised
 * with the file name.
 */
#include "line_writer.h"

#include "conversion/errors.h"
#include "conversion/file_facts.h"
#include "joined_parts.h"
#include "piece_writer.h"
#include "system.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace zrl {

namespace {
bool IsRegularFile(int fd)
{
    const std::optional<FileFacts> facts = FactsOf(fd);
    return facts && facts->kind == FileFacts::Kind::Regular;
}
} // namespace

LineWriter::LineWriter(int fd, std::string name, Flushing flushing)
    : name_(std::move(name)),
      writer_(std::make_unique<detail::PieceWriter>(fd, flushing == Flushing::AsItGoes && IsRegularFile(fd))),
      piece_(writer_->FirstPiece())
{
}

LineWriter::~LineWriter() = default;

std::int32_t LineWriter::Count() const
{
    return count_;
}

// Lines are gathered into pieces; a line longer than a piece is written on
// its own.
void LineWriter::Append(std::string_view s)
{
    if (!RoomFor(s.size())) {
        const std::string_view parts[] = {s};
        return WriteLong(parts);
    }
    // RoomFor has left room after used_ for s and both break bytes.
    if (!s.empty())
        std::memcpy(piece_.data() + used_, s.data(), s.size());
    used_ += s.size();
    piece_.data()[used_++] = '\r';
    piece_.data()[used_++] = '\n';
    ++count_;
}

bool LineWriter::RoomFor(std::size_t size)
{
    if (count_ == std::numeric_limits<std::int32_t>::max())
        throw EStringListError::CannotInsert();
    if (used_ + size + 2 <= piece_.capacity())
        return true;
    // used_ goes over with the piece and is reset to 0 in the same step. For example, with 1048000
    // bytes used of a 1048576-byte first piece, a 600-byte line needs 1048000 + 602 bytes, which
    // is more than the piece holds, so the piece goes.
    piece_ = writer_->Take(std::move(piece_), std::exchange(used_, 0));
    CheckWrites();
    return size + 2 <= piece_.capacity();
}

void LineWriter::AppendJoined(std::span<const std::string_view> parts)
{
    const std::size_t size = detail::JoinedSize(parts);
    if (!RoomFor(size))
        return WriteLong(parts);
    char* out = detail::CopyJoined(parts, piece_.data() + used_);
    *out++ = '\r';
    *out = '\n';
    used_ += size + 2;
    ++count_;
}

void LineWriter::WriteLong(std::span<const std::string_view> parts)
{
    for (std::string_view part : parts)
        writer_->WriteNow(part.data(), part.size());
    writer_->WriteNow("\r\n", 2);
    CheckWrites();
    ++count_;
}

void LineWriter::Flush()
{
    writer_->WriteNow(piece_.data(), used_);
    used_ = 0;
    CheckWrites();
}

void LineWriter::CheckWrites()
{
    if (const int error = writer_->Error())
        throw EFWriteError(name_, error);
}

} // namespace zrl
