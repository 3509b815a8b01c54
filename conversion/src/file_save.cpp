#include "conversion/file_save.h"

#include "conversion/errors.h"
#include "conversion/file_facts.h"
#include "conversion/file_names.h"
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace zrl {

namespace {

// Brackets a step of every watch given, so that a signal comes before the
// step or after it, never in the middle.
class Step {
public:
    explicit Step(std::span<TemporaryFileWatch* const> watches) : watches_(watches)
    {
        for (TemporaryFileWatch* watch : watches_)
            if (watch)
                watch->BeginStep();
    }
    ~Step()
    {
        for (auto watch = watches_.rbegin(); watch != watches_.rend(); ++watch)
            if (*watch)
                (*watch)->EndStep();
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    std::span<TemporaryFileWatch* const> watches_;
};

// How much of the target's name its temporary file's name takes: with the
// dot before and the ".zrlconv-PID-N.old" after it, the name stays within
// the 255 bytes a file name may have.
constexpr std::size_t kTemporaryNameStem = 200;

// A new file beside the target, under a name no other file has. The watch
// learns of it in the same step that creates it.
int CreateTemporaryBeside(const std::string& target, std::string& temporary, TemporaryFileWatch* watch)
{
    const std::string stem = FolderOf(target) + "/." + NameOf(target).substr(0, kTemporaryNameStem) + ".zrlconv-" +
                             std::to_string(detail::ProcessNumber()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = stem + std::to_string(attempt);
        int fd = -1;
        int error = 0;
        {
            const Step step({&watch, 1});
            fd = detail::CreateNewFile(temporary);
            error = errno;
            if (fd >= 0 && watch)
                watch->Created(temporary);
        }
        if (fd >= 0 || error != EEXIST) {
            errno = error;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The old target of a save that is put in place before others, kept under a
// second name until all of them are in place.
struct KeptTarget {
    std::string name;
    bool kept = false;

    // False with errno when it cannot be kept; a target that does not exist
    // needs nothing kept.
    bool Keep(const std::string& target)
    {
        kept = detail::KeepAside(target, name);
        return kept || errno == ENOENT;
    }

    // Puts the old target back in place of what the save put there, or
    // removes that when there was no old target. A kept target that cannot
    // be put back stays under its second name.
    void PutBack(const std::string& target) const
    {
        if (!kept)
            detail::RemoveFile(target);
        else if (detail::Replace(name, target))
            detail::RemoveFile(name); // a hard link to the target itself stays after the rename
    }

    void Drop() const
    {
        if (kept)
            detail::RemoveFile(name);
    }
};

} // namespace

FileSave::FileSave(std::string path, TemporaryFileWatch* watch) : path_(std::move(path)), watch_(watch)
{
    if (path_.empty())
        throw EFCreateError(path_, ENOENT);
    std::optional<std::string> target = SaveTargetOf(path_);
    if (!target)
        throw EFCreateError(path_, ELOOP);
    target_ = std::move(*target);

    const std::optional<FileFacts> existing = FactsOf(target_);
    const bool exists = existing.has_value();
    // A name longer than the folder's file system takes would fail only when
    // the temporary file, whose name is kept short, is renamed to it.
    if (!exists && errno == ENAMETOOLONG)
        throw EFCreateError(path_, ENAMETOOLONG);
    if (exists && existing->kind == FileFacts::Kind::Folder)
        throw EFCreateError(path_, EISDIR);
    if (exists && existing->kind != FileFacts::Kind::Regular) {
        fd_ = detail::OpenToOverwrite(target_);
        if (fd_ < 0)
            throw EFCreateError(path_, errno);
        return;
    }
    if (exists)
        if (const int error = detail::WhyNotReplaceable(target_))
            throw EFCreateError(path_, error);

    fd_ = CreateTemporaryBeside(target_, temporary_, watch_);
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        throw EFCreateError(path_, error);
    }
    if (exists) {
        if (!detail::TakePermissionsOf(target_, fd_)) {
            const int error = errno;
            Discard();
            throw EFCreateError(path_, error);
        }
    }
}

FileSave::~FileSave()
{
    Discard();
}

void FileSave::Discard() noexcept
{
    if (fd_ >= 0)
        detail::CloseFile(fd_);
    fd_ = -1;
    if (temporary_.empty())
        return;
    detail::RemoveFile(temporary_);
    if (watch_)
        watch_->Gone(temporary_);
    temporary_.clear();
}

void FileSave::Flush()
{
    if (flushed_)
        return;
    if (fd_ < 0)
        throw EFWriteError(path_, EBADF); // an earlier flush failed
    const bool synced = temporary_.empty() || detail::FlushToDisk(fd_);
    const int syncError = errno;
    const bool closed = detail::CloseFile(fd_);
    const int closeError = errno;
    fd_ = -1;
    if (!synced)
        throw EFWriteError(path_, syncError);
    if (!closed)
        throw EFWriteError(path_, closeError);
    flushed_ = true;
}

void FileSave::Commit()
{
    FileSave* const self[] = {this};
    CommitTogether(self);
}

void CommitTogether(std::span<FileSave* const> saves)
{
    for (FileSave* save : saves)
        save->Flush();

    // Everything is named before the step, which then only renames.
    std::vector<FileSave*> renamed;
    std::vector<TemporaryFileWatch*> watches;
    for (FileSave* save : saves) {
        if (!save->temporary_.empty())
            renamed.push_back(save);
        if (save->watch_ && std::find(watches.begin(), watches.end(), save->watch_) == watches.end())
            watches.push_back(save->watch_);
    }
    std::vector<KeptTarget> kept(renamed.size());
    for (std::size_t i = 0; i < renamed.size(); ++i)
        kept[i].name = renamed[i]->temporary_ + ".old";

    const Step step(watches);
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        FileSave& save = *renamed[i];
        // The last target needs nothing kept: nothing after it can fail.
        const bool keptIfNeeded = i + 1 == renamed.size() || kept[i].Keep(save.target_);
        if (!keptIfNeeded || !detail::Replace(save.temporary_, save.target_)) {
            const int error = errno;
            for (std::size_t j = i + 1; j-- > 0;)
                if (j < i || kept[j].kept)
                    kept[j].PutBack(renamed[j]->target_);
            throw EFWriteError(save.path_, error);
        }
        if (save.watch_)
            save.watch_->Gone(save.temporary_);
        save.temporary_.clear();
    }
    for (const KeptTarget& old : kept)
        old.Drop();
}

} // namespace zrl
