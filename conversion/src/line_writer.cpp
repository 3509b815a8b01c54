#include "conversion/line_writer.h"

#include "conversion/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace zrl {

namespace {
// Lines are gathered into pieces of this size; a longer line is written on
// its own.
constexpr std::size_t kPieceSize = 256 << 10;
// How much is written before the disk is told to start on it: in steps much
// smaller than this, telling it costs more than the final flush saves.
constexpr off_t kWriteBackStep = 4 << 20;
} // namespace

LineWriter::LineWriter(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), piece_(new char[kPieceSize])
{
    struct stat status {};
    startWriteBack_ = fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    if (startWriteBack_)
        startedUpTo_ = writtenUpTo_ = std::max<off_t>(lseek(fd_, 0, SEEK_CUR), 0);
}

LineWriter::~LineWriter()
{
    delete[] piece_;
}

std::int32_t LineWriter::Count() const
{
    return count_;
}

void LineWriter::Append(std::string_view s)
{
    if (count_ == std::numeric_limits<std::int32_t>::max())
        throw EStringListError("Unable to insert a line");
    if (used_ + s.size() + 2 > kPieceSize) {
        Flush();
        if (s.size() + 2 > kPieceSize) {
            WritePiece(s.data(), s.size());
            WritePiece("\r\n", 2);
            ++count_;
            return;
        }
    }
    if (!s.empty())
        std::memcpy(piece_ + used_, s.data(), s.size());
    used_ += s.size();
    piece_[used_++] = '\r';
    piece_[used_++] = '\n';
    ++count_;
}

void LineWriter::InsertLines(std::int64_t i, std::span<const std::string_view> lines)
{
    if (i != count_)
        throw std::logic_error("lines already written cannot move");
    for (std::string_view line : lines)
        Append(line);
}

void LineWriter::Flush()
{
    WritePiece(piece_, used_);
    used_ = 0;
}

void LineWriter::WritePiece(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw EFWriteError(name_, errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        writtenUpTo_ += written;
    }
    // The disk starts on what is written while the conversion goes on, so
    // that the flush which keeps a replaced file safe waits for little.
    if (startWriteBack_ && writtenUpTo_ - startedUpTo_ >= kWriteBackStep) {
        sync_file_range(fd_, startedUpTo_, writtenUpTo_ - startedUpTo_, SYNC_FILE_RANGE_WRITE);
        startedUpTo_ = writtenUpTo_;
    }
}

} // namespace zrl
