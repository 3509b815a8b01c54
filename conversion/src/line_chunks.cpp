#include "line_chunks.h"

#include "conversion/errors.h"
#include "line_splitting.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>

namespace zrl::detail {

namespace {

// Chunks under way when reading ahead: one read, one filled, one being filled.
constexpr std::size_t kChunksAhead = 3;

// Adds count blank lines after the chunk's last line.
void AddBlankLines(LineChunk& chunk, std::size_t count)
{
    if (!chunk.blankRuns.empty() && chunk.blankRuns.back().before == chunk.lines.size())
        chunk.blankRuns.back().count += count;
    else
        chunk.blankRuns.push_back({chunk.lines.size(), count});
}

// A file smaller than a chunk takes a chunk of its size, one byte more so
// that its end is seen at once.
std::size_t ChunkSizeFor(const InputDescriptor& input, std::size_t chunkSize)
{
    const std::optional<std::size_t> size = input.SizeLeft();
    return size && *size < chunkSize ? *size + 1 : chunkSize;
}

} // namespace

LineSplitter::LineSplitter(std::unique_ptr<InputDescriptor> input, std::size_t chunkSize)
    : input_(std::move(input)), chunkSize_(std::max<std::size_t>(ChunkSizeFor(*input_, chunkSize), 1))
{
}

void LineSplitter::Fill(LineChunk& chunk)
{
    chunk.lines.clear();
    chunk.blankRuns.clear();
    chunk.last = false;
    chunk.failure = nullptr;
    try {
        // Room for the start of a line the chunk before did not end, and
        // more; a chunk grown for a long line goes back to its size.
        const std::size_t wanted = std::max(chunkSize_, 2 * carried_.size());
        if (chunk.bytes.capacity() < wanted || chunk.bytes.capacity() > 2 * wanted) {
            chunk.bytes = Bytes(0); // the old block goes before the new one comes
            chunk.bytes = Bytes(wanted);
        }
        std::size_t size = carried_.size();
        std::memcpy(chunk.bytes.data(), carried_.data(), size);
        carried_.clear();
        if (carried_.capacity() > chunkSize_)
            carried_.shrink_to_fit();
        lineStart_ = 0;
        scanned_ = size; // the line carried holds no break

        while (chunk.lines.empty() && chunk.blankRuns.empty()) {
            if (!Read(chunk, size)) {
                // The text after the last break is the last line.
                if (!cuttingSpaces_ || lineStarted_)
                    AddLine(chunk, chunk.bytes.data() + size);
                chunk.last = true;
                return;
            }
            Split(chunk, size);
        }
        if (!cuttingSpaces_)
            carried_.assign(chunk.bytes.data() + lineStart_, size - lineStart_);
    } catch (...) {
        chunk.failure = std::current_exception();
        chunk.last = true;
        ended_ = true;
    }
}

void LineSplitter::Split(LineChunk& chunk, std::size_t size)
{
    const char* bytes = chunk.bytes.data();
    std::size_t at = scanned_;
    while (at < size) {
        if (afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            if (bytes[at] == '\n') {
                ++at;
                continue;
            }
        }
        // A line with no leading space, or an empty one, is taken without
        // a search: blank lines cost little, and many in a row less.
        if (cuttingSpaces_ && !lineStarted_) {
            at = SplitBlankRun(chunk, at, size);
            lineStart_ = at;
            if (at == size)
                break;
        }
        if (cuttingSpaces_) {
            const std::size_t spaces = bytes[at] == ' ' ? LeadingSpaces({bytes + at, size - at}) : 0;
            lineStarted_ = lineStarted_ || spaces > 0;
            at += spaces;
            lineStart_ = at;
            if (at == size)
                break;
            cuttingSpaces_ = false;
        }
        const char* lineBreak =
            bytes[at] == '\r' || bytes[at] == '\n' ? bytes + at : FindLineBreak(bytes + at, bytes + size);
        if (lineBreak == bytes + size) {
            at = size;
            break;
        }
        if (++lines_ > std::numeric_limits<std::int32_t>::max())
            throw EStringListError::CannotInsert();
        AddLine(chunk, lineBreak);
        afterCarriageReturn_ = *lineBreak == '\r';
        at = static_cast<std::size_t>(lineBreak - bytes) + 1;
        cuttingSpaces_ = true;
        lineStarted_ = false;
    }
    scanned_ = at;
}

void LineSplitter::AddLine(LineChunk& chunk, const char* end)
{
    const char* start = chunk.bytes.data() + lineStart_;
    if (end > start)
        chunk.lines.emplace_back(start, static_cast<std::size_t>(end - start));
    else
        AddBlankLines(chunk, 1);
}

std::size_t LineSplitter::SplitBlankRun(LineChunk& chunk, std::size_t at, std::size_t size)
{
    // Eight bytes at a time: four CR LF or eight LF.
    constexpr std::size_t kStep = 8;
    const char* bytes = chunk.bytes.data();
    std::size_t skipped = 0;
    for (; size - at >= kStep; at += kStep) {
        if (std::memcmp(bytes + at, "\r\n\r\n\r\n\r\n", kStep) == 0)
            skipped += 4;
        else if (std::memcmp(bytes + at, "\n\n\n\n\n\n\n\n", kStep) == 0)
            skipped += 8;
        else
            break;
    }
    if (skipped == 0)
        return at;
    // Past the most lines a list holds, the lines up to it are handed out
    // before the failure, as one by one.
    const auto room = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - lines_);
    AddBlankLines(chunk, std::min(skipped, room));
    lines_ += static_cast<std::int64_t>(std::min(skipped, room));
    if (skipped > room)
        throw EStringListError::CannotInsert();
    return at;
}

bool LineSplitter::Read(LineChunk& chunk, std::size_t& size)
{
    if (ended_)
        return false;
    // No line ends in the chunk yet: what is not yet split moves to its
    // front, or the chunk doubles for a line longer than it.
    if (size == chunk.bytes.capacity() && lineStart_ > 0) {
        std::memmove(chunk.bytes.data(), chunk.bytes.data() + lineStart_, size - lineStart_);
        size -= lineStart_;
        scanned_ -= lineStart_;
        lineStart_ = 0;
    } else if (size == chunk.bytes.capacity()) {
        // Fourfold, so that a line of megabytes is copied over few times.
        chunk.bytes.Grow(4 * size, size);
    }
    char* into = chunk.bytes.data() + size;
    // A NUL byte ends the input, and with it the stream.
    const std::size_t got = input_->Read(into, chunk.bytes.capacity() - size);
    size += got;
    ended_ = got == 0;
    return got > 0;
}

LineChunks::LineChunks(std::unique_ptr<InputDescriptor> input, std::size_t chunkSize)
    : splitter_(std::move(input), chunkSize)
{
    const std::optional<std::size_t> size = splitter_.Input().SizeLeft();
    if (!size || *size <= chunkSize)
        return;
    chunks_.resize(kChunksAhead);
    for (LineChunk& chunk : chunks_)
        empty_.push_back(&chunk);
    try {
        thread_ = std::thread([this] { ReadAhead(); });
    } catch (const std::system_error&) {
        // Without a thread, the file is read as it is wanted.
        chunks_.clear();
        empty_.clear();
    }
}

LineChunks::~LineChunks()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

LineChunk& LineChunks::Next()
{
    if (!thread_.joinable()) {
        splitter_.Fill(alone_);
        return alone_;
    }
    std::unique_lock lock(mutex_);
    if (handedOut_) {
        empty_.push_back(handedOut_);
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return !filled_.empty(); });
    handedOut_ = filled_.front();
    filled_.pop_front();
    return *handedOut_;
}

void LineChunks::ReadAhead()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !empty_.empty(); });
        if (stopping_)
            return;
        LineChunk* chunk = empty_.back();
        empty_.pop_back();
        lock.unlock();
        splitter_.Fill(*chunk);
        lock.lock();
        filled_.push_back(chunk);
        changed_.notify_all();
        if (chunk->last)
            return;
    }
}

} // namespace zrl::detail
