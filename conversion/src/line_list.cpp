#include "conversion/line_list.h"

#include "conversion/errors.h"
#include "line_splitting.h"
#include "line_store.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zrl {

LineList::LineList() : store_(std::make_unique<detail::LineStore>()) {}

LineList::~LineList() = default;

void LineList::CheckRoomFor(std::size_t more) const
{
    // Count() is a signed 32-bit number; a list does not grow past it.
    if (more > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - store_->lines.size())
        throw EStringListError("Unable to insert a line");
}

void LineList::SetLine(std::int64_t i, std::string_view s)
{
    CheckIndex(i);
    store_->lines[static_cast<std::size_t>(i)] = store_->texts.Keep(s);
    Changed();
}

void LineList::CutLineStart(std::int64_t i, std::size_t n)
{
    CheckIndex(i);
    std::string_view& line = store_->lines[static_cast<std::size_t>(i)];
    line.remove_prefix(std::min(n, line.size()));
    Changed();
}

void LineList::Append(std::string_view s)
{
    CheckRoomFor(1);
    store_->lines.push_back(store_->texts.Keep(s));
    ViewsMoved();
    Changed();
}

void LineList::InsertLine(std::int64_t i, std::string_view s)
{
    if (i != count_)
        CheckIndex(i);
    CheckRoomFor(1);
    store_->lines.insert(store_->lines.begin() + static_cast<std::ptrdiff_t>(i), store_->texts.Keep(s));
    ViewsMoved();
    Changed();
}

void LineList::Clear()
{
    store_->lines.clear();
    store_->lines.shrink_to_fit();
    store_->texts.Clear();
    ViewsMoved();
    Changed();
}

void LineList::SetText(std::string_view text)
{
    AdoptText(detail::Bytes::Copy(text));
}

// Splits the bytes of a file into lines that view them in place; the list
// keeps the block, so no line is copied.
void LineList::AdoptText(detail::Bytes bytes)
{
    detail::LineStore::Views lines;
    detail::SplitLines(bytes.view(), lines);
    if (lines.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EStringListError("Unable to insert a line");

    BeginChanges();
    store_->lines.clear();
    store_->texts.Clear();
    store_->texts.Adopt(std::move(bytes));
    store_->lines = std::move(lines);
    ViewsMoved();
    Changed();
    EndChanges();
}

void LineList::ViewsMoved()
{
    views_ = store_->lines.data();
    count_ = static_cast<std::int32_t>(store_->lines.size());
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

} // namespace zrl
