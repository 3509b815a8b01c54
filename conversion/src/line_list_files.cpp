// Reading and writing the lines of a LineList from and to files.

#include "conversion/line_list.h"

#include "conversion/progress.h"
#include "conversion/result_file.h"
#include "input_descriptor.h"
#include "line_splitting.h"
#include "line_store.h"

#include <algorithm>
#include <optional>

namespace zrl {

namespace {

// A file is read a piece at a time: the lines of a piece are noted while its
// bytes are still in the processor's cache, and a stop is heard after each.
constexpr std::size_t kPieceSize = 1 << 20;

// What a pipe or a device is first read into; the block doubles as it fills.
constexpr std::size_t kFirstReadSize = 1 << 16;

// Lines written between two reports of progress.
constexpr std::int32_t kLinesPerReport = 4096;

// A regular file is read into a block of its size, one byte more so that its
// end is seen at once; a pipe or a device into a block that doubles as it
// fills. Pages that are never written are never made present. A NUL byte
// ends the contents, as it ends the input.
std::unique_ptr<detail::LineStore> ReadLines(detail::InputDescriptor& input, Progress* progress)
{
    auto store = std::make_unique<detail::LineStore>();
    const std::optional<std::size_t> size = input.SizeLeft();
    detail::Bytes bytes(size ? *size + 1 : kFirstReadSize);
    detail::LineIndexer lines(*store, 0);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.capacity())
            bytes.Grow(2 * bytes.capacity(), used);
        const std::size_t got = input.Read(bytes.data() + used, std::min(kPieceSize, bytes.capacity() - used));
        if (got == 0)
            break;
        used += got;
        lines.Arrived(bytes.data(), used, false);
        if (progress)
            progress->Advance(static_cast<std::int64_t>(got));
    }
    lines.Arrived(bytes.data(), used, true);
    if (used > 0)
        store->blocks.push_back({std::move(bytes), used, false});
    return store;
}

} // namespace

void LineList::ReadFromFile(const std::string& path, Progress* progress)
{
    detail::InputDescriptor input(path);
    Replace(ReadLines(input, progress));
}

void LineList::WriteToFile(const std::string& path) const
{
    ResultFile file(path);
    WriteTo(file);
    file.Commit();
}

void LineList::WriteTo(ResultFile& file, Progress* progress) const
{
    LineCursor cursor(*this);
    for (std::string_view line; cursor.Next(line);) {
        file.Append(line);
        if (progress && cursor.Index() % kLinesPerReport == 0)
            progress->Advance(kLinesPerReport);
    }
    file.Flush();
}

} // namespace zrl
