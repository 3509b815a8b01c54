#pragma once
// The lines of a record read in chunks: each chunk holds the bytes of one
// read and the lines that end in them, leading spaces cut. A file larger than
// a chunk is read ahead on a thread of its own, so that reading and finding
// the lines go on beside the conversion; a pipe or a device is read only when
// a line is wanted, so that reading stops where the conversion stops.

#include "bytes.h"
#include "input_descriptor.h"
#include "large_blocks.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zrl::detail {

struct LineChunk {
    // Blank lines in a row, kept as their number: before which of the lines
    // with text they stand, and how many.
    struct BlankRun {
        std::size_t before;
        std::size_t count;
    };

    Bytes bytes{0};
    // The lines with text, viewing bytes; a chunk may have half a million.
    std::vector<std::string_view, LargeBlockAllocator<std::string_view>> lines;
    std::vector<BlankRun> blankRuns; // in the order of the lines
    bool last = false;                   // no line comes after these
    std::exception_ptr failure;          // raised once the lines are read
};

// Cuts a stream into lines across chunks: CR LF, a lone CR and a lone LF
// each end a line, a break at the very end gives no empty last line, and a
// NUL byte ends the stream.
class LineSplitter {
public:
    LineSplitter(std::unique_ptr<InputDescriptor> input, std::size_t chunkSize);

    // Fills chunk with the next lines: at least one, with text or blank,
    // unless the stream ends.
    // A failure to read, a line that does not fit in memory and more lines
    // than a list holds end the stream with the failure in the chunk.
    void Fill(LineChunk& chunk);

    const InputDescriptor& Input() const { return *input_; }

private:
    void Split(LineChunk& chunk, std::size_t size);
    // Adds the line that ends at end to the chunk's lines or blank runs.
    void AddLine(LineChunk& chunk, const char* end);
    // Adds the blank lines ended by CR LF, or by LF, from at on to the chunk
    // as a run, many at a time; where they end.
    std::size_t SplitBlankRun(LineChunk& chunk, std::size_t at, std::size_t size);
    // Reads more into the chunk behind its size bytes; false at the end.
    bool Read(LineChunk& chunk, std::size_t& size);

    std::unique_ptr<InputDescriptor> input_;
    std::size_t chunkSize_;
    std::string carried_;           // the start of a line the chunk before did not end
    std::size_t lineStart_ = 0;     // where the line being split starts in its chunk
    std::size_t scanned_ = 0;       // how far the chunk is split
    bool cuttingSpaces_ = true;     // no byte of the line but spaces seen yet
    bool lineStarted_ = false;      // spaces of the line were cut
    bool afterCarriageReturn_ = false; // a LF next belongs to the break before
    bool ended_ = false;
    std::int64_t lines_ = 0;
};

// Hands out the chunks of a record in order.
class LineChunks {
public:
    LineChunks(std::unique_ptr<InputDescriptor> input, std::size_t chunkSize);
    // Stops reading ahead.
    ~LineChunks();
    LineChunks(const LineChunks&) = delete;
    LineChunks& operator=(const LineChunks&) = delete;

    // Takes back the chunk handed out before, whose lines are then no longer
    // valid, and hands out the next one.
    LineChunk& Next();

private:
    void ReadAhead();

    LineSplitter splitter_;
    LineChunk* handedOut_ = nullptr;
    LineChunk alone_; // the one chunk of a record read as it is wanted

    // Reading ahead: chunks filled by the thread, in order, and chunks to fill.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<LineChunk> chunks_;
    std::deque<LineChunk*> filled_;
    std::vector<LineChunk*> empty_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace zrl::detail
