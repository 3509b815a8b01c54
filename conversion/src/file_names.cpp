#include "conversion/file_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace zrl {

namespace {
// As many links as the system follows in one path.
constexpr int kMostLinks = 40;
} // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> LinksFrom(const std::string& path)
{
    std::vector<std::string> hops{path};
    for (int links = 0; links <= kMostLinks; ++links) {
        const std::string& hop = hops.back();
        struct stat status {};
        if (lstat(hop.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return hops;
        char link[PATH_MAX];
        const ssize_t length = readlink(hop.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof link)
            return {};
        const std::string linked(link, static_cast<std::size_t>(length));
        hops.push_back(linked.front() == '/' ? linked : FolderOf(hop) + "/" + linked);
    }
    return {};
}

} // namespace zrl
