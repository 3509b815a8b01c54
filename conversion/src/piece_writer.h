#pragma once
// Writes a file in large pieces on a thread of its own, beside the work that
// fills them, in the order they come. Where no thread can be started, each
// piece is written at once instead.

#include "bytes.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace zrl::detail {

class PieceWriter {
public:
    // The first piece comes from the heap: a file that fits in it needs no
    // more and no thread, and a batch of such files reuses its memory file
    // after file. A larger file goes on in larger pieces, each a large page
    // where the system gives them, which it makes ready many times faster
    // than as many small pages; the first piece then goes.
    static constexpr std::size_t kFirstPieceSize = 1 << 20;
    static constexpr std::size_t kPieceSize = 2 << 20;

    // Writes to fd, which stays open. With flushAsItGoes, what is written is
    // flushed to the disk every few megabytes, so that the flush which ends
    // a save waits for little.
    PieceWriter(int fd, bool flushAsItGoes);
    // Stops the thread; pieces not yet written are let go.
    ~PieceWriter();
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // The first piece to fill, of kFirstPieceSize bytes.
    Bytes FirstPiece();

    // Takes a piece with size bytes filled and gives back an empty one of
    // kPieceSize bytes.
    Bytes Take(Bytes piece, std::size_t size);

    // Writes bytes on this thread, after every piece taken before.
    void WriteNow(const char* bytes, std::size_t size);

    // The errno of the first write that failed; 0 while every write went.
    int Error();

private:
    struct Piece {
        Bytes bytes;
        std::size_t size;
    };

    void WriteOnThread();
    // Waits until everything taken is written.
    void Wait();
    // Writes what it is given where the file stands, and flushes it every
    // few megabytes when asked to; the errno of a failure.
    int Write(const char* bytes, std::size_t size);

    int fd_;
    bool flushAsItGoes_;
    std::uint64_t unflushed_ = 0; // bytes written since the last flush

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> toWrite_;
    std::vector<Bytes> empty_;
    std::size_t pieces_ = 0; // made so far, filled or not
    bool writing_ = false;
    bool stopping_ = false;
    bool threadless_ = false; // no thread could be started
    int error_ = 0;
    std::thread thread_;
};

} // namespace zrl::detail
