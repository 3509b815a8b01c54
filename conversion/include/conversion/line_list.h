#pragma once
// An ordered, zero-based list of lines: the window holds, shows and stores
// the input record, the output record and the headquarters pairs each as
// one. Lines are windows-1250 bytes, kept exactly as read. A list reads the
// same from several threads at once, as long as none of them changes it.
//
// Its interface has three parts: the list itself; reading it from a file and
// writing it to one; and telling a viewer (the window's model) of changes,
// in batches. zrlconv-cli streams its records instead (line_reader.h,
// result_file.h) and holds no list.

#include "conversion/errors.h"
#include "conversion/line_output.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zrl {

class Progress;
class ResultFile;

namespace detail {
struct LineStore;
} // namespace detail

class LineList final : public LineOutput {
public:
    LineList();
    ~LineList() override;
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;

    // The list.

    // Number of lines.
    std::int32_t Count() const override;

    // Line i; raises EStringListError unless 0 <= i < Count(). Takes the time
    // of a walk over a few dozen lines before it; LineCursor reads many in
    // turn. The view stays valid until the list is emptied or read anew,
    // whatever else changes.
    std::string_view Line(std::int64_t i) const;

    // Replaces line i by s; raises EStringListError for an index outside the list.
    void SetLine(std::int64_t i, std::string_view s);

    // Adds s after the last line.
    void Append(std::string_view s) override;
    void AppendJoined(std::span<const std::string_view> parts) override;

    // Inserts s as line i, moving lines i ... Count()-1 one place down; i may
    // be Count(). Raises EStringListError for any other index. Takes the time
    // of a walk over the lines after i.
    void InsertLine(std::int64_t i, std::string_view s);

    // Removes every line.
    void Clear();

    // Replaces the contents by the lines of other, which is left empty; views
    // of them stay valid.
    void TakeOver(LineList& other);

    // Replaces the contents by the lines of text: CR LF, a lone CR and a lone
    // LF each end a line, a break at the very end gives no empty last line,
    // and a NUL byte ends the contents.
    void SetText(std::string_view text);

    // Reading and writing files.

    // Replaces the contents by the lines of a file, read whole, as SetText
    // splits them. Raises EFOpenError and keeps the list when the file cannot
    // be opened or read. progress, when given, hears of the bytes read, a
    // piece at a time, and may stop the reading; the list is then kept.
    void ReadFromFile(const std::string& path, Progress* progress = nullptr);

    // Writes every line followed by CR LF. The file is replaced only once
    // written whole: EFCreateError or EFWriteError leave an existing file as it
    // was.
    void WriteToFile(const std::string& path) const;

    // Appends every line to file and flushes it, for file.Commit() to put in
    // place. Raises EFWriteError when a write fails. progress, when given,
    // hears of the lines written and may stop the writing.
    void WriteTo(ResultFile& file, Progress* progress = nullptr) const;

    // Telling a viewer of changes.

    // Change batches nest by counting. While one is open the viewer is not
    // told of changes; it is told once when the outermost batch closes.
    void BeginChanges();
    void EndChanges();

    // The viewer to tell when the contents change: at once outside a change
    // batch, once at the close of the outermost batch inside one.
    void SetChangeListener(std::function<void()> listener);

private:
    friend class LineCursor;
    friend void CleanLeadingSpaces(LineList& lines);

    void CheckIndex(std::int64_t i) const;
    // Puts store in place of the lines, as one change.
    void Replace(std::unique_ptr<detail::LineStore> store);
    void Changed();

    std::unique_ptr<detail::LineStore> store_;
    int openBatches_ = 0;
    bool changedInBatch_ = false;
    std::function<void()> listener_;
};

// Reads the lines of a list one after another, each step taking the time of
// its line's bytes. Whoever reads owns the cursor; the list must not change
// while it walks.
class LineCursor {
public:
    // Stands at line first of lines, at the end when lines has no such line.
    explicit LineCursor(const LineList& lines, std::int32_t first = 0);

    // Sets line to the next line, as LineList::Line hands it out, and
    // returns true; false once past the last. The view stays valid as
    // LineList::Line's does.
    bool Next(std::string_view& line);

    // The index of the line Next hands out next.
    std::int32_t Index() const { return index_; }

private:
    friend class LineList;

    // Moves past the end of a block to the start of the next, where the
    // bytes of the next line are.
    void MoveToBytes();

    const detail::LineStore* store_;
    std::size_t block_ = 0;
    std::size_t offset_ = 0;
    std::size_t noted_ = 0; // the first noted line at index_ or after
    std::int32_t index_ = 0;
};

} // namespace zrl
