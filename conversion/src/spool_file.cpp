/*
 * Spools bytes in an unnamed temporary file, which the destructor closes, and copies all of it
 * into another descriptor, raising errors that quote a name.
 */
#include "spool_file.h"

#include "conversion/errors.h"
#include "conversion/result_file.h"
#include "system.h"

#include <cerrno>

namespace zrl::detail {

// The name is set before the file is created, so that a failure to create it can quote the name.
SpoolFile::SpoolFile() : name_(TemporaryFolder() + std::string(kTemporaryFileNote))
{
    fd_ = CreateUnnamedFile(TemporaryFolder());
    if (fd_ < 0)
        throw EFCreateError(name_, errno);
}

SpoolFile::~SpoolFile()
{
    CloseFile(fd_);
}

void SpoolFile::CopyTo(int fd, const std::string& name) const
{
    if (const int error = CopyWhole(fd_, fd))
        throw EFWriteError(name, error);
}

} // namespace zrl::detail
