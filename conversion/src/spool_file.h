#pragma once
// Lines held on disk until they may go on: an unnamed temporary file, which
// the system removes when it is closed, also when the program is killed.

#include <string>

namespace zrl::detail {

class SpoolFile {
public:
    // Creates the file in the temporary folder (TMPDIR, or else /tmp; TMP or
    // TEMP on Windows). Raises EFCreateError quoting Name().
    SpoolFile();
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    int Descriptor() const { return fd_; }

    // How messages name it: its folder, said to be a temporary file.
    const std::string& Name() const { return name_; }

    // Copies everything written to it into fd, where fd stands. Raises
    // EFWriteError quoting name.
    void CopyTo(int fd, const std::string& name) const;

private:
    std::string name_;
    int fd_ = -1;
};

} // namespace zrl::detail
