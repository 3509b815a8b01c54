#pragma once
// Saving a file so that a failure never loses the file it replaces: the lines
// go to a temporary file beside the target, which is flushed to disk and then
// renamed over the target. A target that is not a regular file (a device, a
// FIFO) is written directly. Several saves can be put in place together, so
// that either every target gets its new contents or none does.

#include <span>
#include <string>

namespace zrl {

// Told of the temporary files of saves, so that a program that ends on a
// signal can remove them first. A step is a short stretch that a signal must
// not cut in two: creating a temporary file and telling of it, or the renames
// that put saves in place. Steps may run on several threads at once.
class TemporaryFileWatch {
public:
    virtual ~TemporaryFileWatch() = default;

    // Bracket one step; nothing in between blocks or waits for other threads.
    virtual void BeginStep() = 0;
    virtual void EndStep() = 0;

    // Inside a step: the temporary file at path exists from now on.
    virtual void Created(const std::string& path) = 0;

    // The temporary file at path is gone: put in place or removed.
    virtual void Gone(const std::string& path) = 0;
};

class FileSave {
public:
    // Prepares the save of path, following symbolic links; watch, when given,
    // is told of the temporary file and must outlive the save. Raises
    // EFCreateError quoting path when the file cannot be created: a missing
    // folder, a folder as target, no permission, a name too long.
    explicit FileSave(std::string path, TemporaryFileWatch* watch = nullptr);

    // Removes the temporary file of a save that was not committed.
    ~FileSave();

    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    // Where the contents are to be written; -1 once flushed.
    int Descriptor() const { return fd_; }

    // The file name as given, for messages.
    const std::string& Path() const { return path_; }

    // The file the contents go to until they are put in place; empty when the
    // target is written directly.
    const std::string& TemporaryPath() const { return temporary_; }

    // Flushes the contents to disk and closes them; does nothing the second
    // time. Raises EFWriteError quoting the path; the target keeps its
    // contents.
    void Flush();

    // Flushes the contents and puts them in place of the target, keeping an
    // existing target's permission bits. Raises EFWriteError quoting the path
    // when the flush or the rename fails; the target then keeps its contents.
    void Commit();

private:
    friend void CommitTogether(std::span<FileSave* const> saves);

    // Closes and removes the temporary file, if there still is one.
    void Discard() noexcept;

    std::string path_;
    std::string target_;
    std::string temporary_;
    TemporaryFileWatch* watch_;
    int fd_ = -1;
    bool flushed_ = false;
};

// Flushes every save, then puts them all in place: when one of them cannot be
// put in place, the targets replaced before it get their old files back (one
// that did not exist is removed again). Raises EFWriteError quoting the path
// of the save that failed.
void CommitTogether(std::span<FileSave* const> saves);

} // namespace zrl
