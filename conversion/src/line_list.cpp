#include "conversion/line_list.h"

#include "conversion/errors.h"
#include "joined_parts.h"
#include "line_splitting.h"
#include "line_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zrl {

namespace {

// Appended lines go into blocks that double in size from the first to the
// largest: a short list takes little, a long one few blocks.
constexpr std::size_t kFirstBlockSize = 4096;
constexpr std::size_t kLargestBlockSize = 64 << 20;

// The first of the noted lines at index or after.
template <class NotedLines>
auto NotedFrom(NotedLines& noted, std::int32_t index)
{
    return std::lower_bound(noted.begin(), noted.end(), index,
                            [](const detail::NotedLine& line, std::int32_t i) { return line.index < i; });
}

// Where the next line of the blocks would start.
detail::Place EndOfBlocks(const detail::LineStore& store)
{
    if (store.blocks.empty())
        return {};
    return {store.blocks.size() - 1, store.blocks.back().used};
}

// A block with room for size more bytes: the last one, or a new one.
detail::Block& RoomFor(detail::LineStore& store, std::size_t size)
{
    if (!store.blocks.empty()) {
        detail::Block& last = store.blocks.back();
        if (last.takesLines && last.bytes.capacity() - last.used >= size)
            return last;
    }
    const bool growing = !store.blocks.empty() && store.blocks.back().takesLines;
    const std::size_t next = growing ? std::min(2 * store.blocks.back().bytes.capacity(), kLargestBlockSize)
                                     : kFirstBlockSize;
    store.blocks.push_back({detail::Bytes(std::max(next, size)), 0, true});
    return store.blocks.back();
}

} // namespace

LineList::LineList() : store_(std::make_unique<detail::LineStore>()) {}

LineList::~LineList() = default;

std::int32_t LineList::Count() const
{
    return store_->count;
}

void LineList::CheckIndex(std::int64_t i) const
{
    if (i < 0 || i >= store_->count)
        throw EStringListError::OutOfBounds(i);
}

std::string_view LineList::Line(std::int64_t i) const
{
    CheckIndex(i);
    LineCursor cursor(*this, static_cast<std::int32_t>(i));
    std::string_view line;
    cursor.Next(line);
    return line;
}

// The line's bytes stay in its block, for the views of it handed out
// before; the new text is kept apart.
void LineList::SetLine(std::int64_t i, std::string_view s)
{
    CheckIndex(i);
    detail::LineStore& store = *store_;
    const auto index = static_cast<std::int32_t>(i);
    const std::string_view kept = store.keptApart.Keep(s);
    const auto noted = NotedFrom(store.noted, index);
    if (noted != store.noted.end() && noted->index == index) {
        noted->keptApart = true;
        noted->text = kept.data();
        noted->length = kept.size();
    } else {
        LineCursor cursor(*this, index);
        cursor.MoveToBytes();
        const std::size_t start = cursor.offset_;
        std::string_view line;
        cursor.Next(line);
        store.noted.insert(noted, {index, true, kept.size(), cursor.offset_ - start, kept.data()});
    }
    Changed();
}

void LineList::Append(std::string_view s)
{
    detail::LineStore& store = *store_;
    if (detail::HoldsBreakOrNul(s)) {
        store.AddKeptApart(EndOfBlocks(store), s);
    } else {
        store.CheckRoom();
        detail::Block& block = RoomFor(store, s.size() + 1);
        char* at = block.bytes.data() + block.used;
        store.AddLine({store.blocks.size() - 1, block.used}, s.size(), s.size() + 1);
        if (!s.empty())
            std::memcpy(at, s.data(), s.size());
        at[s.size()] = '\n';
        block.used += s.size() + 1;
    }
    Changed();
}

// The parts go into the block at once, unless one holds a break or a NUL.
void LineList::AppendJoined(std::span<const std::string_view> parts)
{
    for (std::string_view part : parts)
        if (detail::HoldsBreakOrNul(part))
            return LineOutput::AppendJoined(parts);
    const std::size_t size = detail::JoinedSize(parts);
    detail::LineStore& store = *store_;
    store.CheckRoom();
    detail::Block& block = RoomFor(store, size + 1);
    char* at = block.bytes.data() + block.used;
    store.AddLine({store.blocks.size() - 1, block.used}, size, size + 1);
    *detail::CopyJoined(parts, at) = '\n';
    block.used += size + 1;
    Changed();
}

// The new line is kept apart, taking no bytes of the blocks; the lines after
// it move one place down, and so do the marks after it.
void LineList::InsertLine(std::int64_t i, std::string_view s)
{
    if (i == Count()) {
        Append(s);
        return;
    }
    CheckIndex(i);
    detail::LineStore& store = *store_;
    store.CheckRoom();
    const auto index = static_cast<std::int32_t>(i);
    const std::string_view kept = store.keptApart.Keep(s);
    const auto noted = NotedFrom(store.noted, index);
    for (auto later = noted; later != store.noted.end(); ++later)
        ++later->index;
    store.noted.insert(noted, {index, true, kept.size(), 0, kept.data()});
    ++store.count;
    if (index < store.cleaned)
        ++store.cleaned;

    // The mark at or before the new line stands where it stood.
    const std::int32_t marked = index / detail::kLinesPerMark * detail::kLinesPerMark;
    store.marks.resize(static_cast<std::size_t>(index / detail::kLinesPerMark) + 1);
    LineCursor cursor(*this, marked);
    for (std::string_view line; cursor.Next(line);)
        if (cursor.Index() % detail::kLinesPerMark == 0 && cursor.Index() < store.count)
            store.marks.push_back({cursor.block_, cursor.offset_});
    Changed();
}

// Emptying a list takes no memory, so that a window short of it can still
// let its lines go.
void LineList::Clear()
{
    *store_ = detail::LineStore();
    Changed();
}

void LineList::TakeOver(LineList& other)
{
    if (&other == this)
        return;
    std::swap(store_, other.store_);
    other.Clear();
    Changed();
}

void LineList::SetText(std::string_view text)
{
    // A NUL byte ends the contents.
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
    auto store = std::make_unique<detail::LineStore>();
    if (!text.empty()) {
        store->blocks.push_back({detail::Bytes::Copy(text), text.size(), false});
        detail::LineIndexer(*store, 0).Arrived(store->blocks[0].bytes.data(), text.size(), true);
    }
    Replace(std::move(store));
}

void LineList::Replace(std::unique_ptr<detail::LineStore> store)
{
    store_ = std::move(store);
    Changed();
}

void LineList::BeginChanges()
{
    ++openBatches_;
}

void LineList::EndChanges()
{
    if (openBatches_ == 0)
        return;
    if (--openBatches_ == 0 && changedInBatch_) {
        changedInBatch_ = false;
        if (listener_)
            listener_();
    }
}

void LineList::SetChangeListener(std::function<void()> listener)
{
    listener_ = std::move(listener);
}

void LineList::Changed()
{
    if (openBatches_ > 0)
        changedInBatch_ = true;
    else if (listener_)
        listener_();
}

LineCursor::LineCursor(const LineList& lines, std::int32_t first) : store_(lines.store_.get())
{
    const detail::LineStore& store = *store_;
    if (first >= store.count) {
        index_ = store.count;
        noted_ = store.noted.size();
        return;
    }
    first = std::max(first, 0);
    const detail::Place mark = store.marks[static_cast<std::size_t>(first / detail::kLinesPerMark)];
    block_ = mark.block;
    offset_ = mark.offset;
    index_ = first / detail::kLinesPerMark * detail::kLinesPerMark;
    noted_ = static_cast<std::size_t>(NotedFrom(store.noted, index_) - store.noted.begin());
    for (std::string_view skipped; index_ < first;)
        Next(skipped);
}

// A line that ends its block is followed by the first of the next block.
void LineCursor::MoveToBytes()
{
    while (offset_ == store_->blocks[block_].used && block_ + 1 < store_->blocks.size()) {
        ++block_;
        offset_ = 0;
    }
}

bool LineCursor::Next(std::string_view& line)
{
    const detail::LineStore& store = *store_;
    if (index_ >= store.count)
        return false;
    const detail::NotedLine* noted =
        noted_ < store.noted.size() && store.noted[noted_].index == index_ ? &store.noted[noted_] : nullptr;
    bool cut = index_ < store.cleaned;
    if (noted && noted->keptApart) {
        line = {noted->text, noted->length};
        cut = false;
    }
    if (!noted || !noted->keptApart || noted->blockBytes > 0) {
        MoveToBytes();
        const detail::Block& block = store.blocks[block_];
        const char* start = block.bytes.data() + offset_;
        if (noted) {
            if (!noted->keptApart)
                line = {start, noted->length};
            offset_ += noted->blockBytes;
        } else {
            const char* end = block.bytes.data() + block.used;
            const char* lineBreak = detail::FindLineBreak(start, end);
            line = {start, static_cast<std::size_t>(lineBreak - start)};
            offset_ = static_cast<std::size_t>(lineBreak - block.bytes.data()) + detail::LineBreakLength(lineBreak, end);
        }
    }
    if (noted)
        ++noted_;
    if (cut)
        line.remove_prefix(detail::LeadingSpaces(line));
    ++index_;
    return true;
}

} // namespace zrl
