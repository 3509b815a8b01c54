/*
 * Hands out a record's lines one at a time from the chunks of LineChunks, giving each chunk's
 * blank runs back as empty lines in their places. NextStretch moves to the next run of blanks or
 * of text lines and takes a new chunk when the current one is spent; NextLine serves from that
 * stretch. A chunk's failure is raised only once its lines are all handed out.
 */
#include "conversion/line_reader.h"

#include "input_descriptor.h"
#include "line_chunks.h"

#include <utility>

namespace zrl {

namespace {
constexpr std::size_t kPrefetchedLines = 8;
} // namespace

LineReader::LineReader(int fd, std::string name, std::size_t chunkSize)
    : chunks_(std::make_unique<detail::LineChunks>(std::make_unique<detail::InputDescriptor>(fd, std::move(name)),
                                                   chunkSize))
{
}

LineReader::LineReader(const std::string& path)
    : chunks_(std::make_unique<detail::LineChunks>(std::make_unique<detail::InputDescriptor>(path), kChunkSize))
{
}

LineReader::~LineReader() = default;

bool LineReader::NextStretch()
{
    for (;;) {
        if (chunk_) {
            const std::vector<detail::LineChunk::BlankRun>& runs = chunk_->blankRuns;
            // A run standing before the next text line is served first, so the blanks keep their
            // place among the lines.
            if (nextRun_ < runs.size() && runs[nextRun_].before == next_) {
                blanksLeft_ = runs[nextRun_++].count;
                return true;
            }
            // The text lines go up to the next run's place, or to the chunk's end when no run is
            // left.
            textUpTo_ = nextRun_ < runs.size() ? runs[nextRun_].before : chunk_->lines.size();
            if (next_ < textUpTo_)
                return true;
            if (chunk_->last) {
                if (chunk_->failure)
                    std::rethrow_exception(chunk_->failure);
                return false;
            }
        }
        chunk_ = &chunks_->Next();
        next_ = 0;
        nextRun_ = 0;
        textUpTo_ = 0;
    }
}

bool LineReader::NextLine(std::string_view& line)
{
    if (next_ == textUpTo_ && blanksLeft_ == 0 && !NextStretch())
        return false;
    if (blanksLeft_ > 0) {
        --blanksLeft_;
        line = {};
        return true;
    }
    line = chunk_->lines[next_++];
    // The chunk was read on another core: the lines a few ahead are asked
    // into this one's cache while this line is converted.
    if (next_ + kPrefetchedLines < chunk_->lines.size())
        __builtin_prefetch(chunk_->lines[next_ + kPrefetchedLines].data());
    return true;
}

std::int32_t LineReader::SkipBlankLines()
{
    // At most the lines of a list: the count fits.
    return static_cast<std::int32_t>(std::exchange(blanksLeft_, 0));
}

} // namespace zrl
