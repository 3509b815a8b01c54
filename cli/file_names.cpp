#include "file_names.h"

#include "conversion/file_save.h"
#include "conversion/record_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>

namespace zrlcli {

namespace {

std::optional<int> NumberAfter(std::string_view prefix, std::string_view name)
{
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return std::nullopt;
    name.remove_prefix(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || name.front() == '-' || name.front() == '+')
        return std::nullopt;
    return number;
}

} // namespace

std::optional<int> DescriptorNamed(const std::string& name, int standardStream)
{
    if (name == "-")
        return standardStream;
    constexpr std::pair<std::string_view, int> kStreams[] = {
        {"/dev/stdin", STDIN_FILENO}, {"/dev/stdout", STDOUT_FILENO}, {"/dev/stderr", STDERR_FILENO}};
    for (const auto& [streamName, descriptor] : kStreams)
        if (name == streamName)
            return descriptor;
    if (const std::optional<int> descriptor = NumberAfter("/dev/fd/", name))
        return descriptor;
    return NumberAfter("/proc/self/fd/", name);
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

bool IsZrl2Record(const std::string& path)
{
    // Never waits for a FIFO's writer: only a regular file is looked into.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    std::string start; // the first line from its first character on, as far as needed
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        char buffer[4096];
        while (start.size() <= zrl::kXmlDeclaration.size()) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            std::string_view bytes(buffer, static_cast<std::size_t>(got));
            if (start.empty())
                bytes.remove_prefix(std::min(bytes.find_first_not_of(' '), bytes.size()));
            start.append(bytes);
        }
    }
    close(fd);
    // The line ends where reading a record would end it: at CR, LF or NUL.
    const std::string_view line = std::string_view(start).substr(0, start.find_first_of(std::string_view("\r\n\0", 3)));
    return line == zrl::kXmlDeclaration;
}

} // namespace zrlcli
