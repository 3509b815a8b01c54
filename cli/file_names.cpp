#include "file_names.h"

#include "conversion/file_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zrlcli {

namespace {

// N when path is entry N of this process's descriptor folder, whichever
// way it is reached: /proc/self/fd, /dev/fd, /proc/thread-self/fd.
std::optional<int> DescriptorEntry(const std::filesystem::path& path)
{
    const std::string name = path.filename();
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(path.parent_path(), error);
    const std::filesystem::path process = "/proc/" + std::to_string(getpid());
    const bool ours = !error && folder.filename() == "fd" &&
                      (folder == process / "fd" || folder.parent_path().parent_path() == process / "task");
    if (!ours)
        return std::nullopt;
    return std::stoi(name);
}

} // namespace

std::optional<int> DescriptorNamed(const std::string& name, int standardStream)
{
    if (name == "-")
        return standardStream;
    // The name, and every symbolic link on the way from it (/dev/stdout is
    // one to /proc/self/fd/1), as a save would follow them.
    std::error_code error;
    std::filesystem::path hop = std::filesystem::absolute(name, error);
    for (int hops = 0; hops < 40 && !error; ++hops) {
        if (const std::optional<int> descriptor = DescriptorEntry(hop))
            return descriptor;
        if (!std::filesystem::is_symlink(hop, error))
            return std::nullopt;
        const std::filesystem::path linked = std::filesystem::read_symlink(hop, error);
        if (error)
            return std::nullopt;
        hop = hop.parent_path() / linked; // an absolute link replaces the folder
    }
    return std::nullopt;
}

FileIdentity IdentityOf(const std::string& name, std::optional<int> descriptor)
{
    FileIdentity identity;
    struct stat status {};
    if (descriptor ? fstat(*descriptor, &status) == 0 : stat(name.c_str(), &status) == 0) {
        identity.exists = true;
        identity.regular = S_ISREG(status.st_mode);
        identity.inode = {status.st_dev, status.st_ino};
        return identity;
    }
    const std::string target = zrl::FileSave::TargetOf(name);
    std::error_code error;
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(target.empty() ? name : target, error), error);
    identity.resolved = error ? name : resolved.string();
    return identity;
}

} // namespace zrlcli
