#include "piece_writer.h"

#include "system.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace zrl::detail {

namespace {
// Pieces under way at most: one being filled, the others written or waiting.
constexpr std::size_t kMostPieces = 4;
// How much is written between two flushes of a file flushed as it goes;
// each flush costs the disk a round trip of its own.
constexpr std::uint64_t kFlushStep = 4 << 20;
} // namespace

PieceWriter::PieceWriter(int fd, bool flushAsItGoes) : fd_(fd), flushAsItGoes_(flushAsItGoes) {}

PieceWriter::~PieceWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

Bytes PieceWriter::FirstPiece()
{
    const std::lock_guard lock(mutex_);
    ++pieces_;
    return Bytes::FromHeap(kFirstPieceSize);
}

Bytes PieceWriter::Take(Bytes piece, std::size_t size)
{
    std::unique_lock lock(mutex_);
    // The thread starts with the first full piece, so that a small file is
    // written without one.
    if (!thread_.joinable() && !threadless_) {
        try {
            thread_ = std::thread([this] { WriteOnThread(); });
        } catch (const std::system_error&) {
            threadless_ = true;
        }
    }
    if (threadless_) {
        const int error = error_ ? 0 : Write(piece.data(), size);
        error_ = error_ ? error_ : error;
        return piece.capacity() < kPieceSize ? Bytes(kPieceSize) : std::move(piece);
    }
    toWrite_.push_back({std::move(piece), size});
    changed_.notify_all();
    if (empty_.empty() && pieces_ < kMostPieces) {
        ++pieces_;
        return Bytes(kPieceSize);
    }
    changed_.wait(lock, [this] { return !empty_.empty(); });
    Bytes empty = std::move(empty_.back());
    empty_.pop_back();
    return empty;
}

void PieceWriter::WriteNow(const char* bytes, std::size_t size)
{
    Wait();
    const std::lock_guard lock(mutex_);
    if (error_ == 0)
        error_ = Write(bytes, size);
}

void PieceWriter::Wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return toWrite_.empty() && !writing_; });
}

int PieceWriter::Error()
{
    const std::lock_guard lock(mutex_);
    return error_;
}

void PieceWriter::WriteOnThread()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !toWrite_.empty(); });
        if (stopping_)
            return;
        Piece piece = std::move(toWrite_.front());
        toWrite_.pop_front();
        writing_ = true;
        const bool failedBefore = error_ != 0;
        lock.unlock();
        const int error = failedBefore ? 0 : Write(piece.bytes.data(), piece.size);
        lock.lock();
        error_ = error_ ? error_ : error;
        if (piece.bytes.capacity() < kPieceSize)
            --pieces_; // the first piece goes: the file needs large ones
        else
            empty_.push_back(std::move(piece.bytes));
        writing_ = false;
        changed_.notify_all();
    }
}

int PieceWriter::Write(const char* bytes, std::size_t size)
{
    if (const int error = detail::WriteAll(fd_, bytes, size))
        return error;
    // The disk stores what is written while the conversion goes on. A flush
    // that fails is a write that failed: the flush that ends the save might
    // not hear of it again.
    unflushed_ += size;
    if (flushAsItGoes_ && unflushed_ >= kFlushStep) {
        if (!FlushToDisk(fd_))
            return errno;
        unflushed_ = 0;
    }
    return 0;
}

} // namespace zrl::detail
