/*
 * Writes result lines through a LineWriter, either into a spool file that is copied to a
 * descriptor at commit or straight into the file being saved. CommitTogether flushes every writer,
 * then copies the spools and flushes the saves, and only then commits all the saves together.
 */
#include "conversion/result_file.h"

#include "line_writer.h"
#include "spool_file.h"

#include <vector>

namespace zrl {

ResultFile::ResultFile(const std::string& path, TemporaryFileWatch* watch) : name_(path)
{
    save_.emplace(path, watch);
    // With no temporary path, lines go to a spool and reach the save's descriptor only at commit.
    // Otherwise they are written into the save itself and flushed as they go.
    if (save_->TemporaryPath().empty()) {
        spool_ = std::make_unique<detail::SpoolFile>();
        target_ = save_->Descriptor();
    }
    if (spool_)
        writer_ = std::make_unique<LineWriter>(spool_->Descriptor(), spool_->Name());
    else
        writer_ = std::make_unique<LineWriter>(save_->Descriptor(), name_, LineWriter::Flushing::AsItGoes);
}

ResultFile::ResultFile(int fd, std::string name)
    : name_(std::move(name)), spool_(std::make_unique<detail::SpoolFile>()), target_(fd),
      writer_(std::make_unique<LineWriter>(spool_->Descriptor(), spool_->Name()))
{
}

ResultFile::~ResultFile() = default;

std::int32_t ResultFile::Count() const
{
    return writer_->Count();
}

void ResultFile::Append(std::string_view s)
{
    writer_->Append(s);
}

void ResultFile::AppendJoined(std::span<const std::string_view> parts)
{
    writer_->AppendJoined(parts);
}

void ResultFile::Commit()
{
    ResultFile* const self[] = {this};
    CommitTogether(self);
}

void ResultFile::Flush()
{
    writer_->Flush();
    // The save of a spooled file is flushed in CommitTogether, after its spool is copied.
    if (save_ && !spool_)
        save_->Flush();
}

// The files are written whole and flushed before any descriptor gets its
// lines, so that a file that fails leaves the descriptors without them.
void CommitTogether(std::span<ResultFile* const> results)
{
    std::vector<FileSave*> saves;
    for (ResultFile* result : results)
        result->Flush();
    for (ResultFile* result : results) {
        if (result->spool_)
            result->spool_->CopyTo(result->target_, result->name_);
        if (result->save_)
            result->save_->Flush();
    }
    for (ResultFile* result : results)
        if (result->save_)
            saves.push_back(&*result->save_);
    CommitTogether(saves);
}

} // namespace zrl
