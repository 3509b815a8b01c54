#include "line_writer.h"

#include "conversion/errors.h"
#include "conversion/file_facts.h"
#include "piece_writer.h"
#include "system.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace zrl {

namespace {
constexpr std::size_t kPieceSize = detail::PieceWriter::kPieceSize;

// Copies n bytes, from sizeof(Word) to twice as many, as two moves of a
// Word that overlap in the middle.
template <class Word>
void CopyAsTwoWords(char* out, const char* in, std::size_t n)
{
    Word head;
    Word tail;
    std::memcpy(&head, in, sizeof head);
    std::memcpy(&tail, in + n - sizeof tail, sizeof tail);
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + n - sizeof tail, &tail, sizeof tail);
}

// Copies the n bytes at in to out with the few moves their size takes, and
// no library call: the parts of a line are a few bytes each.
void CopyShort(char* out, const char* in, std::size_t n)
{
    if (n > 16) {
        std::memcpy(out, in, n);
    } else if (n >= 8) {
        CopyAsTwoWords<std::uint64_t>(out, in, n);
    } else if (n >= 4) {
        CopyAsTwoWords<std::uint32_t>(out, in, n);
    } else if (n > 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
}

bool IsRegularFile(int fd)
{
    const std::optional<FileFacts> facts = FactsOf(fd);
    return facts && facts->kind == FileFacts::Kind::Regular;
}
} // namespace

LineWriter::LineWriter(int fd, std::string name, WriteBack writeBack)
    : name_(std::move(name)),
      writer_(std::make_unique<detail::PieceWriter>(fd, writeBack == WriteBack::Early && IsRegularFile(fd))),
      piece_(writer_->EmptyPiece())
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
    if (!s.empty())
        std::memcpy(piece_.get() + used_, s.data(), s.size());
    used_ += s.size();
    piece_[used_++] = '\r';
    piece_[used_++] = '\n';
    ++count_;
}

void LineWriter::AppendJoined(std::span<const std::string_view> parts)
{
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    if (!RoomFor(size))
        return WriteLong(parts);
    char* out = piece_.get() + used_;
    for (std::string_view part : parts) {
        CopyShort(out, part.data(), part.size());
        out += part.size();
    }
    *out++ = '\r';
    *out = '\n';
    used_ += size + 2;
    ++count_;
}

bool LineWriter::RoomFor(std::size_t size)
{
    if (count_ == std::numeric_limits<std::int32_t>::max())
        throw EStringListError::CannotInsert();
    if (used_ + size + 2 <= kPieceSize)
        return true;
    piece_ = writer_->Take(std::move(piece_), used_);
    used_ = 0;
    CheckWrites();
    return size + 2 <= kPieceSize;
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
    writer_->WriteNow(piece_.get(), used_);
    used_ = 0;
    CheckWrites();
}

void LineWriter::CheckWrites()
{
    if (const int error = writer_->Error())
        throw EFWriteError(name_, error);
}

} // namespace zrl
