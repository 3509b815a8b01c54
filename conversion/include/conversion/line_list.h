#pragma once
// An ordered, zero-based list of lines: the input record, the output record
// and the headquarters pairs are each held, shown and stored as one. Lines are
// windows-1250 bytes, kept exactly as read.

#include "conversion/errors.h"
#include "conversion/line_output.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zrl {

namespace detail {
class Bytes;
struct LineStore;
} // namespace detail

class LineList final : public LineOutput {
public:
    LineList();
    ~LineList() override;
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;

    // Number of lines.
    std::int32_t Count() const override { return count_; }

    // Line i; raises EStringListError unless 0 <= i < Count(). The view stays
    // valid until the list is emptied or read anew, whatever else changes.
    std::string_view Line(std::int64_t i) const
    {
        CheckIndex(i);
        return views_[i];
    }

    // Replaces line i by s; raises EStringListError for an index outside the list.
    void SetLine(std::int64_t i, std::string_view s);

    // Drops the first n characters of line i (n at most its length) without
    // copying the rest.
    void CutLineStart(std::int64_t i, std::size_t n);

    // Adds s after the last line.
    void Append(std::string_view s) override;

    // Inserts s as line i, moving lines i ... Count()-1 one place down; i may
    // be Count(). Raises EStringListError for any other index.
    void InsertLine(std::int64_t i, std::string_view s);

    // Removes every line.
    void Clear();

    // Replaces the contents by the lines of text: CR LF, a lone CR and a lone
    // LF each end a line, a break at the very end gives no empty last line,
    // and a NUL byte ends the contents.
    void SetText(std::string_view text);

    // Replaces the contents by the lines of a file, read whole, as SetText
    // splits them. Raises EFOpenError and keeps the list when the file cannot
    // be opened or read.
    void ReadFromFile(const std::string& path);

    // As ReadFromFile, for an open descriptor (standard input, say); name is
    // the file name the errors quote.
    void ReadFromDescriptor(int fd, const std::string& name);

    // Writes every line followed by CR LF. The file is replaced only once
    // written whole: EFCreateError or EFWriteError leave an existing file as it
    // was.
    void WriteToFile(const std::string& path) const;

    // Writes every line followed by CR LF to an open descriptor; raises
    // EFWriteError quoting name when a write fails.
    void WriteToDescriptor(int fd, const std::string& name) const;

    // Change batches nest by counting. While one is open the viewer is not
    // told of changes; it is told once when the outermost batch closes.
    void BeginChanges();
    void EndChanges();

    // The viewer to tell when the contents change: at once outside a change
    // batch, once at the close of the outermost batch inside one.
    void SetChangeListener(std::function<void()> listener);

private:
    void CheckIndex(std::int64_t i) const
    {
        if (i < 0 || i >= count_)
            throw EStringListError::OutOfBounds(i);
    }
    void CheckRoomFor(std::size_t more) const;
    void AdoptText(detail::Bytes bytes);
    void Changed();
    // Notes where the views of the lines now stand, after lines came or went.
    void ViewsMoved();

    std::unique_ptr<detail::LineStore> store_;
    // The views of the lines as the storage holds them, so that reading a
    // line takes no call.
    const std::string_view* views_ = nullptr;
    std::int32_t count_ = 0;
    int openBatches_ = 0;
    bool changedInBatch_ = false;
    std::function<void()> listener_;
};

} // namespace zrl
