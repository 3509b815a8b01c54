// Reading and writing the lines of a LineList from and to files.

#include "conversion/line_list.h"

#include "conversion/errors.h"
#include "conversion/result_file.h"
#include "conversion/line_writer.h"
#include "line_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace zrl {

namespace {

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

void LineList::ReadFromFile(const std::string& path)
{
    const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd() < 0)
        throw EFOpenError(path, errno);
    ReadFromDescriptor(file.fd(), path);
}

void LineList::ReadFromDescriptor(int fd, const std::string& name)
{
    AdoptText(detail::Bytes::Read(fd, name));
}

void LineList::WriteToFile(const std::string& path) const
{
    ResultFile file(path);
    for (std::string_view line : store_->lines)
        file.Append(line);
    ResultFile* const files[] = {&file};
    CommitTogether(files);
}

void LineList::WriteToDescriptor(int fd, const std::string& name) const
{
    LineWriter writer(fd, name);
    for (std::string_view line : store_->lines)
        writer.Append(line);
    writer.Flush();
}

} // namespace zrl
