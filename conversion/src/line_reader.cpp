#include "conversion/line_reader.h"

#include "input_descriptor.h"
#include "line_chunks.h"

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

bool LineReader::NextLine(std::string_view& line)
{
    while (!chunk_ || next_ == chunk_->lines.size()) {
        if (chunk_ && chunk_->last) {
            if (chunk_->failure)
                std::rethrow_exception(chunk_->failure);
            return false;
        }
        chunk_ = &chunks_->Next();
        next_ = 0;
    }
    line = chunk_->lines[next_++];
    // The chunk was read on another core: the lines a few ahead are asked
    // into this one's cache while this line is converted.
    if (next_ + kPrefetchedLines < chunk_->lines.size())
        __builtin_prefetch(chunk_->lines[next_ + kPrefetchedLines].data());
    return true;
}

} // namespace zrl
