#pragma once
// Where converted lines go, each followed by CR LF: a file, saved so that a
// failure never loses the file it replaces, or an open descriptor. Nothing
// reaches either before Commit, and the lines are never held in memory: they
// go into the save's temporary file as they come, or, for a descriptor, a
// device or a FIFO, which could not take back what they got, into an unnamed
// temporary file that is copied on Commit.

#include "conversion/file_save.h"
#include "conversion/line_output.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zrl {

namespace detail {
class SpoolFile;
} // namespace detail

class LineWriter;

// How the errors of a result name the unnamed temporary file that holds the
// lines for a descriptor: its folder followed by this.
inline constexpr std::string_view kTemporaryFileNote = " (temporary file)";

class ResultFile final : public LineOutput {
public:
    // The file at path, symbolic links followed; watch, when given, is told
    // of the temporary file and must outlive the result. Raises EFCreateError
    // quoting path when the file cannot be created.
    explicit ResultFile(const std::string& path, TemporaryFileWatch* watch = nullptr);

    // The open descriptor fd, which stays open; name is what errors quote.
    // Raises EFCreateError when the temporary file cannot be created.
    ResultFile(int fd, std::string name);

    ~ResultFile() override;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    std::int32_t Count() const override;

    // Adds s after the last line. Raises EFWriteError when a write fails.
    void Append(std::string_view s) override;
    void AppendJoined(std::span<const std::string_view> parts) override;

    // Writes every line appended so far into the temporary file and flushes
    // it to disk, so that a Commit then only puts it in place; a descriptor,
    // a device or a FIFO gets its lines only on Commit. Raises EFWriteError.
    void Flush();

    // Puts the lines in place: CommitTogether of this result alone.
    void Commit();

private:
    friend void CommitTogether(std::span<ResultFile* const> results);

    std::string name_;
    std::optional<FileSave> save_;
    std::unique_ptr<detail::SpoolFile> spool_;
    int target_ = -1; // where the lines of the spool go
    std::unique_ptr<LineWriter> writer_;
};

// Writes out every result, then puts those saved to files in place together:
// when one of them cannot take its place, the others keep their old files.
// Raises EFWriteError quoting the result that failed.
void CommitTogether(std::span<ResultFile* const> results);

} // namespace zrl
